#pragma once

// Double dispatch: a callback chosen at run time from the dynamic types of both operands.
// The pair (A, B) and the pair (B, A) are separate keys.

#include <functional>
#include <map>
#include <utility>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::multimd {

// No callback for the pair of dynamic types.
class NoSuchCallbackException : public virtual zeb::exception::BaseException {
public:
    NoSuchCallbackException(const char* file, int line, const zeb::util::TypeInfo& first,
                            const zeb::util::TypeInfo& second);
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const zeb::util::TypeInfo& firstType() const { return m_first; }
    const zeb::util::TypeInfo& secondType() const { return m_second; }

private:
    zeb::util::TypeInfo m_first;
    zeb::util::TypeInfo m_second;
};

template <class BaseLhs, class BaseRhs = BaseLhs, class Result = int> class BasicDoubleDispatcher {
public:
    using Callback = std::function<Result(BaseLhs&, BaseRhs&)>;
    using Key = std::pair<zeb::util::TypeInfo, zeb::util::TypeInfo>;

    // Enters the callback for the pair; an existing one is replaced. True when it was new.
    bool add(const zeb::util::TypeInfo& first, const zeb::util::TypeInfo& second, Callback callback) {
        return m_callbacks.insert_or_assign(Key(first, second), std::move(callback)).second;
    }
    // Typed form: the callback gets the operands as their concrete classes.
    template <class Lhs, class Rhs, class F> bool add(F typedCallback) {
        return add(typeid(Lhs), typeid(Rhs),
                   [f = std::move(typedCallback)](BaseLhs& a, BaseRhs& b) -> Result {
                       return f(static_cast<Lhs&>(a), static_cast<Rhs&>(b));
                   });
    }
    bool remove(const zeb::util::TypeInfo& first, const zeb::util::TypeInfo& second) {
        return m_callbacks.erase(Key(first, second)) != 0;
    }

    // The callback's result for the operands' dynamic types; NoSuchCallbackException when
    // the pair has none.
    Result dispatch(BaseLhs& first, BaseRhs& second) const {
        const Key key(zeb::util::TypeInfo(typeid(first)), zeb::util::TypeInfo(typeid(second)));
        auto it = m_callbacks.find(key);
        if (it == m_callbacks.end()) {
            throw NoSuchCallbackException(__FILE__, __LINE__, key.first, key.second);
        }
        return it->second(first, second);
    }

private:
    std::map<Key, Callback> m_callbacks;
};

} // namespace zeb::multimd
