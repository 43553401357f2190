#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <sstream>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/SerializableSingleEventSubcription.h"
#include "Base/ZEBGeneral/Source/event/TimeBoundRepublishFilter.h"
#include "tests/zeb_general/RegistryTestEvents.h"

using namespace registrytest;
using zeb::events::EventPtr;
using zeb::events::IRemoteEventSubscription;

namespace {

std::string writeSubscription(const IRemoteEventSubscription* pSubscription) {
    std::ostringstream out;
    {
        boost::shared_ptr<zeb::serialization::IOutputArchive> archive;
        zeb::serialization::BinaryOutputArchiveBuilder().create(archive, out);
        *archive << pSubscription;
    }
    return out.str();
}

IRemoteEventSubscription* readSubscription(const std::string& bytes) {
    std::istringstream in(bytes);
    boost::shared_ptr<zeb::serialization::IInputArchive> archive;
    zeb::serialization::BinaryInputArchiveBuilder().create(archive, in);
    IRemoteEventSubscription* pSubscription = nullptr;
    *archive >> pSubscription;
    return pSubscription;
}

// Replaces every occurrence of one text of the same length by another in archive bytes.
std::string replaceKey(std::string bytes, const std::string& from, const std::string& to) {
    for (auto pos = bytes.find(from); pos != std::string::npos; pos = bytes.find(from, pos + to.size())) {
        bytes.replace(pos, from.size(), to);
    }
    return bytes;
}

const std::string kUnknownA = "{00000000-dead-beef-0000-00000000000a}";
const std::string kUnknownB = "{00000000-dead-beef-0000-00000000000b}";

// A stop watch whose expiry the test decides.
class ManualStopWatch : public IZEBStopWatch {
public:
    explicit ManualStopWatch(bool* pExpired, std::int32_t* pStartedWith)
        : m_pExpired(pExpired), m_pStartedWith(pStartedWith) {}
    bool isRunning() const override { return true; }
    bool setElapsed(std::int32_t) override { return true; }
    bool isExpired() override { return *m_pExpired; }
    void start(bool) override {}
    void start(std::int32_t timeoutMs, bool) override { *m_pStartedWith = timeoutMs; }
    std::int32_t elapsedMs() override { return 0; }
    std::int32_t lapMs() override { return 0; }
    std::int32_t stop() override { return 0; }
    void reset() override {}

private:
    bool* m_pExpired;
    std::int32_t* m_pStartedWith;
};

class Collector : public zeb::events::ITimeStampedEventInserter {
public:
    void insert(const zeb::events::TimeStampedEvent& e) override { stamps.push_back(e.stamp); }
    std::vector<std::int64_t> stamps;
};

} // namespace

TEST(EventSubscription, TypeSubscriptionsFollowTheInheritanceChainDownwardOnly) {
    const TestBaseEvent base(1);
    const TestDerivedEvent derived(2);
    const TestLeafEvent leaf(3);
    const TestOtherEvent other(4);

    zeb::events::SingleEventSubscription<TestDerivedEvent> single;
    EXPECT_TRUE(single.matches(derived));
    EXPECT_TRUE(single.matches(leaf));
    EXPECT_FALSE(single.matches(base));
    EXPECT_FALSE(single.matches(other));

    zeb::events::detail::SingleEventSubscriptionImpl runtime(typeid(TestDerivedEvent));
    EXPECT_TRUE(runtime.matches(leaf));
    EXPECT_FALSE(runtime.matches(base));

    zeb::events::detail::MultiEventSubscriptionImpl none;
    EXPECT_FALSE(none.matches(base));
    EXPECT_FALSE(none.matches(other));
    zeb::events::detail::MultiEventSubscriptionImpl multi;
    multi.add(typeid(TestOtherEvent));
    multi.add(typeid(TestDerivedEvent));
    EXPECT_TRUE(multi.matches(other));
    EXPECT_TRUE(multi.matches(leaf));
    EXPECT_FALSE(multi.matches(base));

    // The filter answers through its handler table: a listed class or a nearest listed base.
    zeb::events::MultiEventSubscription<TestDerivedEvent, TestOtherEvent> filtered;
    EXPECT_TRUE(filtered.matches(leaf));
    EXPECT_TRUE(filtered.matches(other));
    EXPECT_FALSE(filtered.matches(base));
    EXPECT_TRUE(filtered.matches(leaf)); // answered again from the table's cache
}

TEST(EventSubscription, RemoteSubscriptionsTravelByExportKey) {
    std::unique_ptr<IRemoteEventSubscription> single(
        zeb::events::detail::SerializableSingleEventSubcription::of<TestDerivedEvent>());
    std::unique_ptr<IRemoteEventSubscription> back(readSubscription(writeSubscription(single.get())));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->matches(TestLeafEvent(1)));
    EXPECT_FALSE(back->matches(TestBaseEvent(1)));

    zeb::events::detail::SerializableMultiEventSubscription multi;
    multi.addType<TestBaseEvent>();
    multi.addType<TestOtherEvent>();
    const std::string bytes = writeSubscription(&multi);

    // A node that knows only one of the types keeps that one.
    std::unique_ptr<IRemoteEventSubscription> partial(
        readSubscription(replaceKey(bytes, TestBaseEvent::kExportKey, kUnknownA)));
    ASSERT_NE(partial, nullptr);
    EXPECT_TRUE(partial->matches(TestOtherEvent(1)));
    EXPECT_FALSE(partial->matches(TestBaseEvent(1)));
}

TEST(EventSubscription, RemoteSubscriptionsOfUnknownTypesFailToLoad) {
    zeb::events::detail::SerializableMultiEventSubscription multi;
    multi.addType<TestBaseEvent>();
    multi.addType<TestOtherEvent>();
    std::string bytes = writeSubscription(&multi);
    bytes = replaceKey(replaceKey(bytes, TestBaseEvent::kExportKey, kUnknownA), TestOtherEvent::kExportKey,
                       kUnknownB);
    try {
        delete readSubscription(bytes);
        ADD_FAILURE() << "loaded a subscription of unknown types";
    } catch (const zeb::exception::UnregisteredTypeException& e) {
        const std::string text = e.typeText();
        EXPECT_EQ(text,
                  "None of the subscribed types was registered. List of guids: " + kUnknownA + kUnknownB);
        EXPECT_NE(std::string(e.what()).find(". " + text + "."), std::string::npos) << e.what();
    }

    std::unique_ptr<IRemoteEventSubscription> single(
        zeb::events::detail::SerializableSingleEventSubcription::of<TestBaseEvent>());
    try {
        delete readSubscription(
            replaceKey(writeSubscription(single.get()), TestBaseEvent::kExportKey, kUnknownA));
        ADD_FAILURE() << "loaded a subscription of an unknown type";
    } catch (const zeb::exception::UnregisteredTypeException& e) {
        EXPECT_NE(e.typeText().find("Unable to lookup typeinfo from key: " + kUnknownA), std::string::npos)
            << e.typeText();
    }
}

TEST(TimeBoundRepublishFilter, ReplaysAcceptedEventsUntilTheBoundHasPassed) {
    bool expired = false;
    std::int32_t startedWith = 0;
    zeb::events::TimeBoundRepublishFilter<EvTestAvailable, EvTestUnavailable> filter(
        300, new ManualStopWatch(&expired, &startedWith));
    EXPECT_EQ(startedWith, 300000);

    filter.offer({EventPtr(new EvTestAvailable(1)), 0});
    filter.offer({EventPtr(new TestOtherEvent(2)), 1}); // not listed: not kept
    filter.offer({EventPtr(new EvTestUnavailable(3)), 2});
    filter.offer({EventPtr(new EvTestAvailable(4)), 3});

    Collector first;
    Collector second;
    filter.republish(first);
    filter.republish(second);
    EXPECT_EQ(first.stamps, (std::vector<std::int64_t>{0, 2, 3}));
    EXPECT_EQ(second.stamps, first.stamps);

    expired = true;
    filter.offer({EventPtr(new EvTestAvailable(5)), 4});
    EXPECT_TRUE(filter.recorded().empty());
    Collector late;
    filter.republish(late);
    EXPECT_TRUE(late.stamps.empty());
}
