#include <gtest/gtest.h>

#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueVectorDatapoint.h"
#include "tests/zeb_general/DatapointTestSupport.h"

namespace {

using namespace zeb::datapoint;
using zeb::datapoint::detail::LocalLongDatapoint;
using zeb::datapoint::test::NotificationLog;
using zeb::datapoint::test::RecordingSubscriber;

struct SubscriptionFixture : ::testing::Test {
    DatapointConfig config{"Pressure"};
    LocalLongDatapoint datapoint{config};
    NotificationLog log;
    RecordingSubscriber a{"a", log};
    RecordingSubscriber b{"b", log};
    RecordingSubscriber c{"c", log};

    void subscribe(RecordingSubscriber& s) { datapoint.subscribe(DatapointSubscription(&s, false, true)); }
};

// Each case: what is done to the subscriber list, then one set; who hears it, in order.
struct ListCase {
    const char* name;
    std::vector<std::string> actions; // "+x" subscribe, "-x" unsubscribe
    std::vector<std::string> expected;
};

// Keeps the printed parameter (and so the registered test names) free of addresses.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SubscriberListTest : public SubscriptionFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SubscriberListTest, NotifiesListedSubscribersOnceInSubscriptionOrder) {
    auto who = [this](char n) -> RecordingSubscriber& { return n == 'a' ? a : n == 'b' ? b : c; };
    for (const std::string& action : GetParam().actions) {
        if (action[0] == '+') {
            subscribe(who(action[1]));
        } else {
            datapoint.unsubscribe(&who(action[1]));
        }
    }
    EXPECT_TRUE(log.names().empty()) << "subscribing must not notify at once";
    datapoint.set(5);
    EXPECT_EQ(log.names(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubscriberListTest,
                         ::testing::Values(ListCase{"order", {"+c", "+a", "+b"}, {"c", "a", "b"}},
                                           ListCase{"twice", {"+a", "+b", "+a"}, {"a", "b"}},
                                           ListCase{"absentRemoved", {"+a", "-b", "-c"}, {"a"}},
                                           ListCase{"removed", {"+a", "+b", "-a"}, {"b"}},
                                           ListCase{"readdedGoesLast", {"+a", "+b", "-a", "+a"}, {"b", "a"}},
                                           ListCase{"none", {"-a"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubscriptionFixture, NotifiesOnTheSettersThreadWithTheChangedDatapoint) {
    subscribe(a);
    std::thread::id setter;
    std::thread worker([&] {
        setter = std::this_thread::get_id();
        datapoint.set(9);
    });
    worker.join();
    auto heard = log.heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].thread, setter);
    EXPECT_EQ(heard[0].datapoint, &datapoint);
}

TEST_F(SubscriptionFixture, SubscriberReadsTheNewValueFromNotify) {
    std::int32_t seen = -1;
    a.m_onNotify = [&](Datapoint& dp) { seen = static_cast<LongDatapoint&>(dp).get(); };
    subscribe(a);
    datapoint.set(42);
    EXPECT_EQ(seen, 42);
}

TEST_F(SubscriptionFixture, NullSubscriberIsAnAssertionFailure) {
    EXPECT_THROW(datapoint.subscribe(DatapointSubscription(nullptr, 0, 1)),
                 zeb::assert::AssertNotNullFailure);
    datapoint.unsubscribe(nullptr); // nothing listed, nothing happens
    EXPECT_EQ(datapoint.getSubscriberCount(), 0u);
}

TEST_F(SubscriptionFixture, SubscribersMayLeaveFromWithinNotify) {
    // a takes itself and c off during the notification: c is not called any more, b is.
    a.m_onNotify = [this](Datapoint&) {
        datapoint.unsubscribe(&a);
        datapoint.unsubscribe(&c);
    };
    subscribe(a);
    subscribe(b);
    subscribe(c);
    datapoint.set(1);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"a", "b"}));
    log.clear();
    datapoint.set(2);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(datapoint.getSubscriberCount(), 1u);
}

TEST_F(SubscriptionFixture, SubscriberAddedWithinNotifyHearsFromTheNextChangeOn) {
    a.m_onNotify = [this](Datapoint&) { subscribe(b); };
    subscribe(a);
    datapoint.set(1);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"a"}));
    log.clear();
    datapoint.set(2);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SubscriptionFixture, SetSilentlyStoresWithoutNotifying) {
    subscribe(a);
    datapoint.setSilently(7);
    EXPECT_EQ(datapoint.get(), 7);
    EXPECT_TRUE(log.names().empty());
}

TEST(VectorSubscription, SubscribeAndUnsubscribeAreRefused) {
    detail::LocalLongVectorDatapoint vector(VectorDatapointConfig("Valves"), 3);
    NotificationLog log;
    RecordingSubscriber s("s", log);
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0) {
                vector.subscribe(DatapointSubscription(&s, false, true));
            } else {
                vector.unsubscribe(&s);
            }
            ADD_FAILURE() << "operation " << op << " did not throw";
        } catch (const zeb::exception::NotSupportedOperationException& e) {
            EXPECT_STREQ(e.message(), "Subscription to vector datapoints not supported.");
        }
    }
    EXPECT_FALSE(vector.isIndexed());
}

} // namespace
