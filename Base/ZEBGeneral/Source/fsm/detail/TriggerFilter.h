#pragma once

#include <typeinfo>

#include "Base/ZEBGeneral/Source/fsm/detail/FsmSupport.h"

namespace zeb::fsm::detail {

// Passes events of type E and of types derived from it (type distance not negative). The
// answer depends on the event's class only, so the last class that passed and the last that
// did not are kept: a machine offers the same few event classes over and over, and the
// distance walk costs a virtual call per level plus type-record comparisons.
template <class E> class TriggerFilter {
public:
    static const TypeInfo& triggerType() {
        static const TypeInfo type(typeid(E));
        return type;
    }

    bool passes(const Event& e) const {
        const std::type_info* pType = &typeid(e);
        if (pType == m_pPassed) {
            return true;
        }
        if (pType == m_pRefused) {
            return false;
        }
        const bool answer = e.inheritanceDistance(triggerType()) >= 0;
        (answer ? m_pPassed : m_pRefused) = pType;
        return answer;
    }

private:
    mutable const std::type_info* m_pPassed = nullptr;
    mutable const std::type_info* m_pRefused = nullptr;
};

} // namespace zeb::fsm::detail
