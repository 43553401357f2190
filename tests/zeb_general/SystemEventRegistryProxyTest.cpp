#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"
#include "EventRegistryFakes.h"

using zeb::events::SystemEventRegistry;
using zeb::events::detail::SystemEventRegistryProxy;

namespace {

class AnySubscription : public zeb::events::IEventSubscription {
public:
    bool matches(const zeb::events::Event&) const override { return true; }
};

struct SystemEventRegistryProxyTest : ::testing::Test {
    void SetUp() override {
        SystemEventRegistry::resetForTest();
        factory = std::make_shared<registryfakes::FakeRegistryFactory>();
        factory->known = {&s0, &s1, &s2};
    }
    void TearDown() override { SystemEventRegistry::resetForTest(); }

    SystemEventRegistryProxy& proxy() { return SystemEventRegistryProxy::instance(); }

    std::shared_ptr<registryfakes::FakeRegistryFactory> factory;
    AnySubscription s0, s1, s2;
    registryfakes::RecordingDispatcher dispatcher;
};

} // namespace

TEST_F(SystemEventRegistryProxyTest, EarlyRegistrationsAreReplayedInOrderBeforeTheFirstQuery) {
    proxy().subscribe(&s0, &dispatcher);
    proxy().subscribe(&s1, &dispatcher);
    proxy().subscribe(&s2, &dispatcher);
    proxy().addRepublishFilter(nullptr);
    EXPECT_EQ(proxy().pendingCount(), 4);

    // Queries before the factory is installed fail and lose nothing.
    try {
        proxy().getOwnDispatcher();
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "Not initialized");
    }
    EXPECT_EQ(proxy().pendingCount(), 4);

    SystemEventRegistry::initialize(factory);
    EXPECT_EQ(factory->created.load(), nullptr) << "registrations alone do not build the registry";
    zeb::events::IEventDispatcher* own = proxy().getOwnDispatcher();
    ASSERT_NE(factory->created.load(), nullptr);
    EXPECT_EQ(own, &factory->created.load()->own);
    EXPECT_EQ(factory->created.load()->calls(),
              (std::vector<std::string>{"subscribe 0", "subscribe 1", "subscribe 2", "addRepublishFilter",
                                        "getOwnDispatcher"}));

    // From now on everything goes straight through.
    proxy().unsubscribe(&s1);
    proxy().getNodeDispatcher(3);
    EXPECT_EQ(proxy().pendingCount(), 0);
    auto calls = factory->created.load()->calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"unsubscribe 1", "getNodeDispatcher"}));

    EXPECT_THROW(SystemEventRegistry::initialize(factory), zeb::exception::IllegalStateException);
}

TEST_F(SystemEventRegistryProxyTest, SubscribeThenUnsubscribeBeforeTheRegistryCancelOut) {
    proxy().subscribe(&s0, &dispatcher);
    proxy().unsubscribe(&s0);
    SystemEventRegistry::initialize(factory);
    proxy().getDistributedDispatcher();
    EXPECT_EQ(factory->created.load()->calls(),
              (std::vector<std::string>{"subscribe 0", "unsubscribe 0", "getDistributedDispatcher"}));
}

TEST(SystemEventRegistryTest, NullFactoryIsRefusedByName) {
    try {
        SystemEventRegistry::initialize(nullptr);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "spFactory");
    }
}
