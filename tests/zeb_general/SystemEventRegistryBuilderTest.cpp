#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistry.h"
#include "Base/ZEBGeneral/Source/event/SystemEventRegistryBuilder.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"
#include "tests/zeb_general/RegistryTestEvents.h"

using namespace registrytest;

TEST(SystemEventRegistryBuilder, AMissingOrMistypedSettingBuildsNothing) {
    zeb::events::SystemEventRegistryBuilder builder;
    builder.setRegistryProcessId(ProcessIdent(-1008, 0, -3));
    builder.setRepublishingProcessId(ProcessIdent(-1015, 0, -3));
    try {
        delete builder.create();
        ADD_FAILURE();
    } catch (const zeb::util::NoSuchPropertyException& e) {
        EXPECT_EQ(e.propertyName(), "MainHwModules");
    }
    zeb::events::SystemEventRegistryBuilder mistyped(builder);
    // Test support only: a module list of the wrong type.
    const_cast<zeb::util::PropertySet&>(mistyped.properties()).set("MainHwModules", 7);
    EXPECT_THROW(delete mistyped.create(), zeb::util::BadPropertyTypeException);
}

TEST(SystemEventRegistryBuilder, CallsMadeBeforeTheRegistryExistsReachItWhenTheFirstLookupBuildsIt) {
    zeb::test::ensureOsShell();
    zeb::events::SystemEventRegistry::resetForTest();
    Subscriber subscriber(nullptr); // through the system proxy
    zeb::events::SingleEventSubscription<TestBaseEvent> subscription;
    subscriber.service()->subscribe(&subscription);

    auto spBuilder = std::make_shared<zeb::events::SystemEventRegistryBuilder>();
    spBuilder->setMainHwModules({0});
    spBuilder->setRegistryProcessId(ProcessIdent(-1008, 0, -3));
    spBuilder->setRepublishingProcessId(ProcessIdent(-1015, 0, -3));
    zeb::events::SystemEventRegistry::initialize(spBuilder);
    EXPECT_THROW(zeb::events::SystemEventRegistry::initialize(spBuilder),
                 zeb::exception::IllegalStateException);

    auto& proxy = zeb::events::detail::SystemEventRegistryProxy::instance();
    zeb::events::IEventDispatcher* pOwn = proxy.getOwnDispatcher();
    ASSERT_NE(pOwn, nullptr);
    zeb::test::startCreatedThreads();
    // Published after the replayed subscription, from the same thread: matched against it.
    pOwn->dispatch(zeb::events::EventPtr(new TestDerivedEvent(5)));
    ASSERT_TRUE(subscriber.recorder.waitFor(1));
    EXPECT_EQ(subscriber.recorder.values(), std::vector<int>{5});
    subscriber.service()->unsubscribe(&subscription);
}
