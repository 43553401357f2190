#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/DatapointProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueVectorDatapoint.h"
#include "tests/zeb_general/DatapointTestSupport.h"

namespace {

using namespace zeb::datapoint;
using zeb::datapoint::test::NotificationLog;
using zeb::datapoint::test::RecordingSubscriber;

struct ProxyFixture : ::testing::Test {
    detail::LocalLongDatapoint real{DatapointConfig("Depth"), true};
    DatapointProxy<LongDatapoint> proxy{&real};
    NotificationLog log;
    RecordingSubscriber a{"a", log};
    RecordingSubscriber b{"b", log};
};

TEST_F(ProxyFixture, ForwardsValuesConfigurationAndFlag) {
    proxy.set(12);
    EXPECT_EQ(real.get(), 12);
    real.setSilently(13);
    std::int32_t out = 0;
    EXPECT_EQ(proxy.get(out), 13);
    EXPECT_EQ(proxy.value(), 13);
    EXPECT_EQ(&proxy.getConfig(), &real.getConfig());
    EXPECT_TRUE(proxy.isIndexed());
}

TEST_F(ProxyFixture, RelaysChangesToItsOwnSubscribersOnlyWhileItHasAny) {
    proxy.subscribe(DatapointSubscription(&a, false, true));
    EXPECT_EQ(real.getSubscriberCount(), 1u);
    proxy.subscribe(DatapointSubscription(&b, false, true));
    proxy.subscribe(DatapointSubscription(&a, false, true));
    EXPECT_EQ(real.getSubscriberCount(), 1u) << "one relay for all the proxy's subscribers";

    real.set(1);
    auto heard = log.heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].subscriber, "a");
    EXPECT_EQ(heard[1].subscriber, "b");
    EXPECT_EQ(heard[0].datapoint, &proxy) << "subscribers are told of the datapoint they subscribed to";

    proxy.unsubscribe(&a);
    EXPECT_EQ(real.getSubscriberCount(), 1u);
    proxy.unsubscribe(&b);
    EXPECT_EQ(real.getSubscriberCount(), 0u);
    log.clear();
    real.set(2);
    EXPECT_TRUE(log.names().empty());
}

TEST_F(ProxyFixture, DestroyedProxyLeavesTheRealDatapoint) {
    {
        DatapointProxy<LongDatapoint> shortLived(&real);
        shortLived.subscribe(DatapointSubscription(&a, false, true));
        EXPECT_EQ(real.getSubscriberCount(), 1u);
    }
    EXPECT_EQ(real.getSubscriberCount(), 0u);
    real.set(3);
    EXPECT_TRUE(log.names().empty());
}

// Creates its real subject on first use.
class LazyProxy : public DatapointProxy<BoolDatapoint> {
public:
    explicit LazyProxy(BoolDatapoint* toGive) : m_toGive(toGive) {}
    int created = 0;

protected:
    BoolDatapoint* createRealSubject() override {
        ++created;
        return m_toGive;
    }

private:
    BoolDatapoint* m_toGive;
};

TEST(DatapointProxyCreation, RealSubjectIsCreatedOnceOnFirstUse) {
    detail::LocalBoolDatapoint real(DatapointConfig("Lock"), false, true);
    LazyProxy proxy(&real);
    EXPECT_EQ(proxy.created, 0);
    EXPECT_TRUE(proxy.get());
    proxy.set(false);
    EXPECT_FALSE(real.get());
    EXPECT_EQ(proxy.created, 1);
}

TEST(DatapointProxyCreation, NoRealSubjectFailsNamingIt) {
    LazyProxy proxy(nullptr);
    try {
        proxy.get();
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "m_pRealSubject");
    }
    NotificationLog log;
    RecordingSubscriber s("s", log);
    EXPECT_THROW(proxy.subscribe(DatapointSubscription(&s, false, true)), zeb::assert::AssertNotNullFailure);
    EXPECT_EQ(proxy.getProxySubscriberCount(), 0u);
}

TEST(DatapointProxyVector, ForwardsAndRefusesSubscriptionLikeTheRealVector) {
    detail::LocalLongVectorDatapoint real(VectorDatapointConfig("v"), 2);
    DatapointProxy<LongVectorDatapoint> proxy(&real);
    ZEBVector<std::int32_t> values(2, 5);
    proxy.set(values, true);
    ZEBVector<std::int32_t> out;
    EXPECT_EQ(real.get(out)[1], 5);
    EXPECT_EQ(proxy.getSize(), 2);

    NotificationLog log;
    RecordingSubscriber s("s", log);
    EXPECT_THROW(proxy.subscribe(DatapointSubscription(&s, false, true)),
                 zeb::exception::NotSupportedOperationException);
    EXPECT_EQ(proxy.getProxySubscriberCount(), 0u);
}

struct ProxyVisitor : zeb::behavior::IVisitor,
                      zeb::behavior::Visitor<DatapointProxy<LongDatapoint>>,
                      zeb::behavior::Visitor<LongDatapoint> {
    std::vector<std::string> seen;
    void visit(DatapointProxy<LongDatapoint>&) override { seen.push_back("proxy"); }
    void visit(LongDatapoint&) override { seen.push_back("long"); }
};

TEST_F(ProxyFixture, AcceptIsAnsweredByTheProxy) {
    ProxyVisitor visitor;
    proxy.accept(visitor);
    real.accept(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"proxy", "long"}));
}

} // namespace

namespace {

using zeb::datapoint::test::Values;

template <class I> class ScalarProxyTest : public ::testing::Test {};
TYPED_TEST_SUITE(ScalarProxyTest, zeb::datapoint::test::ScalarKinds);

TYPED_TEST(ScalarProxyTest, ValuesPassBothWaysAndChangesReachTheProxysSubscribers) {
    detail::ValueDatapoint<TypeParam> real(DatapointConfig("dp"));
    DatapointProxy<TypeParam> proxy(&real);
    TypeParam& asInterface = proxy;
    NotificationLog log;
    RecordingSubscriber s("s", log);
    asInterface.subscribe(DatapointSubscription(&s, false, true));

    asInterface.set(Values<TypeParam>::first());
    EXPECT_TRUE(real.get() == Values<TypeParam>::first());
    real.set(Values<TypeParam>::second());
    typename TypeParam::ValueType out{};
    EXPECT_TRUE(asInterface.get(out) == Values<TypeParam>::second());
    EXPECT_EQ(log.names(), (std::vector<std::string>{"s", "s"}));
}

template <class I> class VectorKindTest : public ::testing::Test {};
TYPED_TEST_SUITE(VectorKindTest, zeb::datapoint::test::VectorKinds);

TYPED_TEST(VectorKindTest, ValuesPassThroughTheVectorAndItsProxy) {
    using E = typename TypeParam::ElementType;
    detail::ValueVectorDatapoint<TypeParam> real(VectorDatapointConfig("v"), 2);
    DatapointProxy<TypeParam> proxy(&real);
    VectorDatapoint& base = proxy;
    EXPECT_EQ(base.getSize(), 2);
    EXPECT_NE(dynamic_cast<VectorDatapoint*>(static_cast<Datapoint*>(&real)), nullptr);

    ZEBVector<E> values(2, Values<TypeParam>::first());
    values[1] = Values<TypeParam>::second();
    proxy.set(values);
    ZEBVector<E> out;
    real.get(out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0] == Values<TypeParam>::first());
    EXPECT_TRUE(out[1] == Values<TypeParam>::second());
    EXPECT_TRUE(real.getElement(1).get() == Values<TypeParam>::second());
}

} // namespace
