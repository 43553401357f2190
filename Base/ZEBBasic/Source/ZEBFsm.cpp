#include "Base/ZEBBasic/Source/ZEBFsm.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
// True when `candidate` lies above `target` in the tree.
bool isProperAncestor(const ZEBState* candidate, const ZEBState* target) {
    for (const ZEBState* p = target->parent(); p != nullptr; p = p->parent()) {
        if (p == candidate) {
            return true;
        }
    }
    return false;
}
} // namespace

void ZEBFsm::changeState(ZEBState* target) {
    if (target == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }

    ZEBState* ancestor = nullptr;
    for (ZEBState* s = m_current; s != nullptr; s = s->parent()) {
        s->onExit();
        if (s->parent() == nullptr) {
            ancestor = nullptr;
            break;
        }
        if (isProperAncestor(s->parent(), target)) {
            ancestor = s->parent();
            break;
        }
    }

    ZEBState* t = target;
    while (t->parent() != nullptr) {
        t->parent()->setActiveChild(t);
        if (t->parent() == ancestor) {
            break;
        }
        t = t->parent();
    }

    for (ZEBState* e = t; e != nullptr; e = e->activeChild()) {
        e->onEntry();
        m_current = e;
    }
}
