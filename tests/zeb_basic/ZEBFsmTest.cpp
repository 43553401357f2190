#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBFsm.h"

namespace {
class TraceState : public ZEBState {
public:
    TraceState(std::string name, std::vector<std::string>& trace, TraceState* parent = nullptr,
               TraceState* initialChild = nullptr)
        : m_name(std::move(name)), m_trace(trace), m_initParent(parent), m_initChild(initialChild) {}
    void onEntry() override { m_trace.push_back("+" + m_name); }
    void onExit() override { m_trace.push_back("-" + m_name); }
    void init() override {
        setParent(m_initParent);
        setActiveChild(m_initChild);
    }
    void setInitialChild(TraceState* child) { m_initChild = child; }

private:
    std::string m_name;
    std::vector<std::string>& m_trace;
    TraceState* m_initParent;
    TraceState* m_initChild;
};

// T
// +- A
// |  +- A1
// |  +- A2
// +- B
//    +- B1
struct Tree {
    std::vector<std::string> trace;
    TraceState t{"T", trace};
    TraceState a{"A", trace, &t};
    TraceState a1{"A1", trace, &a};
    TraceState a2{"A2", trace, &a};
    TraceState b{"B", trace, &t};
    TraceState b1{"B1", trace, &b};
    ZEBFsm fsm;
    Tree() {
        b.setInitialChild(&b1);
        for (TraceState* s : {&t, &a, &a1, &a2, &b, &b1}) {
            s->init();
        }
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(trace);
        return out;
    }
};
using Trace = std::vector<std::string>;
} // namespace

TEST(ZEBFsm, FirstTransitionEntersFromTheTop) {
    Tree tree;
    tree.fsm.changeState(&tree.a1);
    EXPECT_EQ(tree.take(), (Trace{"+T", "+A", "+A1"}));
    EXPECT_EQ(tree.fsm.currentState(), &tree.a1);

    Tree other;
    other.fsm.changeState(&other.b);
    EXPECT_EQ(other.take(), (Trace{"+T", "+B", "+B1"}));
    EXPECT_EQ(other.fsm.currentState(), &other.b1);
}

TEST(ZEBFsm, TransitionsExitAndEnterOnlyBelowTheCommonAncestor) {
    Tree tree;
    tree.fsm.changeState(&tree.a1);
    tree.take();

    tree.fsm.changeState(&tree.a2); // siblings
    EXPECT_EQ(tree.take(), (Trace{"-A1", "+A2"}));
    EXPECT_EQ(tree.a.activeChild(), &tree.a2);

    tree.fsm.changeState(&tree.b); // to the parent's sibling
    EXPECT_EQ(tree.take(), (Trace{"-A2", "-A", "+B", "+B1"}));
    EXPECT_EQ(tree.fsm.currentState(), &tree.b1);

    tree.fsm.changeState(&tree.a); // remembered child comes back
    EXPECT_EQ(tree.take(), (Trace{"-B1", "-B", "+A", "+A2"}));
    EXPECT_EQ(tree.fsm.currentState(), &tree.a2);

    tree.fsm.changeState(&tree.a2); // self transition
    EXPECT_EQ(tree.take(), (Trace{"-A2", "+A2"}));

    tree.fsm.changeState(&tree.a); // to the own parent
    EXPECT_EQ(tree.take(), (Trace{"-A2", "-A", "+A", "+A2"}));
    EXPECT_EQ(tree.fsm.currentState(), &tree.a2);

    tree.fsm.changeState(&tree.t); // to the top
    EXPECT_EQ(tree.take(), (Trace{"-A2", "-A", "-T", "+T", "+A", "+A2"}));
}
