#pragma once

#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/fsm/IFsmElement.h"

namespace zeb::fsm::detail {

// Base of every concrete element: its name, the object its behaviour acts on (not owned,
// may be null for elements that never reach it) and the elements it owns. A builder creates
// an element with new and hands it over in one expression: p = owner.addElement(new X(...)).
template <class Interface, class Context> class AbstractFsmElement : public Interface {
public:
    using ContextType = Context;

    AbstractFsmElement(const char* name, Context* pContext) : m_name(name), m_pFsm(pContext) {}
    AbstractFsmElement(const ZEBString& name, Context* pContext) : m_name(name), m_pFsm(pContext) {}

    ~AbstractFsmElement() override {
        // Children go first, in the order they were added.
        for (auto& child : m_children) {
            child.reset();
        }
    }

    AbstractFsmElement(const AbstractFsmElement&) = delete;
    AbstractFsmElement& operator=(const AbstractFsmElement&) = delete;

    const ZEBString& getName() const override { return m_name; }

    Context* getContext() const {
        ZEB_FSM_NOT_NULL(m_pFsm, "m_pFsm");
        return m_pFsm;
    }

    // Takes ownership of the element and gives it back for linking.
    template <class Element> Element* addElement(Element* pElement) {
        ZEB_FSM_NOT_NULL(pElement, "pElement");
        // The shared pointer deletes the element should the list fail to grow.
        m_children.push_back(std::shared_ptr<IFsmElement>(pElement));
        return pElement;
    }

    std::size_t getOwnedElementCount() const { return m_children.size(); }

protected:
    // The raw context, for code that copes with none.
    Context* contextOrNull() const { return m_pFsm; }

private:
    ZEBString m_name;
    Context* m_pFsm;
    std::vector<std::shared_ptr<IFsmElement>> m_children;
};

} // namespace zeb::fsm::detail
