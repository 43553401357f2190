#include "Base/ZEBGeneral/Source/kvtnet/service/AddressComparator.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/ZEBGeneral/Source/behavior/BasicDoubleDispatcher.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

namespace addresscomparatortest {

using zeb::kvtnet::service::Address;
using zeb::kvtnet::service::AddressComparator;
using zeb::kvtnet::service::UnsupportedTypeException;
using zeb::util::TypeInfo;

class NodeAddress : public Address {
public:
    explicit NodeAddress(int n) : node(n) {}
    int node;
};
class PortAddress : public Address {
public:
    explicit PortAddress(int p) : port(p) {}
    int port;
};
// Only ever compared with itself, and then always "after".
class FarAddress : public Address {};
// Registered with nobody.
class LoneAddress : public Address {};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(BasicDoubleDispatcherTest, ChoosesByBothDynamicTypesInOrder) {
    zeb::multimd::BasicDoubleDispatcher<const Address, const Address, int> dispatcher;
    dispatcher.add<const NodeAddress, const PortAddress>(
        [](const NodeAddress& a, const PortAddress& b) { return a.node * 100 + b.port; });
    const NodeAddress node(3);
    const PortAddress port(7);
    const Address& a = node;
    const Address& b = port;
    EXPECT_EQ(307, dispatcher.dispatch(a, b));
    try {
        dispatcher.dispatch(b, a);
        FAIL() << "no exception";
    } catch (const zeb::multimd::NoSuchCallbackException& e) {
        EXPECT_EQ(TypeInfo(typeid(PortAddress)), e.firstType());
        EXPECT_EQ(TypeInfo(typeid(NodeAddress)), e.secondType());
        EXPECT_TRUE(endsWith(e.what(), std::string(" Callback with argument list ( ") +
                                           TypeInfo(typeid(PortAddress)).name() + ", " +
                                           TypeInfo(typeid(NodeAddress)).name() + " ) does not exist."))
            << e.what();
    }
}

TEST(AddressComparatorTest, ResultOfTheCallbackUnchangedAndMissingPairsUnsupported) {
    AddressComparator comparator;
    const NodeAddress n1(1);
    const NodeAddress n2(2);
    const PortAddress p(9);
    // Starts empty.
    EXPECT_THROW(comparator.compare(n1, n2), UnsupportedTypeException);

    comparator.addComparison<NodeAddress, NodeAddress>(
        [](const NodeAddress& a, const NodeAddress& b) { return (a.node - b.node) * 7; });
    comparator.addComparison<NodeAddress, PortAddress>(
        [](const NodeAddress&, const PortAddress&) { return -1; });
    EXPECT_EQ(-7, comparator.compare(n1, n2));
    EXPECT_EQ(7, comparator.compare(n2, n1));
    EXPECT_EQ(0, comparator.compare(n1, n1));
    EXPECT_EQ(-1, comparator.compare(n1, p));

    try {
        comparator.compare(p, n1);
        FAIL() << "no exception";
    } catch (const UnsupportedTypeException& e) {
        const std::string text = e.what();
        EXPECT_NE(std::string::npos, text.find(" Unsupported types. ")) << text;
        EXPECT_TRUE(endsWith(text, std::string("Callback with argument list ( ") +
                                       TypeInfo(typeid(PortAddress)).name() + ", " +
                                       TypeInfo(typeid(NodeAddress)).name() + " ) does not exist."))
            << text;
        EXPECT_EQ(TypeInfo(typeid(PortAddress)), e.cause().firstType());
        // It is a not-supported operation for callers that catch the general kind.
        const zeb::exception::NotSupportedOperationException& general = e;
        EXPECT_EQ(text, general.what());
    }
}

TEST(AddressComparatorTest, OperatorsAskTheGlobalComparatorInOperandOrder) {
    AddressComparator& global = zeb::kvtnet::service::GlobalAddressComparator::instance();
    EXPECT_EQ(&global, &zeb::kvtnet::service::GlobalAddressComparator::instance());
    global.addComparison<FarAddress, FarAddress>([](const FarAddress&, const FarAddress&) { return 5; });
    global.addComparison<NodeAddress, FarAddress>([](const NodeAddress&, const FarAddress&) { return -1; });
    global.addComparison<FarAddress, NodeAddress>([](const FarAddress&, const NodeAddress&) { return 0; });

    const FarAddress f1;
    const FarAddress f2;
    const NodeAddress n(4);
    struct Case {
        const Address& a;
        const Address& b;
        bool equal;
        bool less;
    };
    const Case cases[] = {
        {f1, f2, false, false}, // 5
        {n, f1, false, true},   // -1
        {f1, n, true, false},   // 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b);
        EXPECT_EQ(!c.equal, c.a != c.b);
        EXPECT_EQ(c.less, c.a < c.b);
    }

    const LoneAddress lone;
    EXPECT_THROW((void)(lone == f1), UnsupportedTypeException);
    EXPECT_THROW((void)(f1 != lone), UnsupportedTypeException);
    EXPECT_THROW((void)(lone < lone), UnsupportedTypeException);
}

TEST(AddressComparatorTest, AddressesAreCountedAndPooled) {
    zeb::kvtnet::service::AddressPtr held(new NodeAddress(8));
    EXPECT_EQ(1, held->refCount());
    {
        zeb::kvtnet::service::AddressPtr second = held;
        EXPECT_EQ(2, held->refCount());
    }
    EXPECT_EQ(1, held->refCount());
}

} // namespace addresscomparatortest
