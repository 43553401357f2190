#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/detail/ValueVectorDatapoint.h"
#include "tests/zeb_general/DatapointTestSupport.h"

namespace {

using namespace zeb::datapoint;
using zeb::datapoint::detail::LocalLongVectorDatapoint;
using zeb::datapoint::test::NotificationLog;
using zeb::datapoint::test::RecordingSubscriber;

ZEBVector<std::int32_t> vectorOf(std::vector<std::int32_t> values) {
    ZEBVector<std::int32_t> v(static_cast<int>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        v[static_cast<int>(i)] = values[i];
    }
    return v;
}

std::vector<std::int32_t> valuesOf(const LongVectorDatapoint& dp) {
    ZEBVector<std::int32_t> v;
    dp.get(v);
    return {v.begin(), v.end()};
}

struct VectorFixture : ::testing::Test {
    LocalLongVectorDatapoint vector{VectorDatapointConfig("Valves"), 3};
    NotificationLog log;
    RecordingSubscriber s0{"0", log};
    RecordingSubscriber s1{"1", log};
    RecordingSubscriber s2{"2", log};

    void subscribeElements() {
        RecordingSubscriber* s[] = {&s0, &s1, &s2};
        for (int i = 0; i < 3; ++i) {
            vector.getElement(i).subscribe(DatapointSubscription(s[i], false, true));
        }
    }
};

TEST_F(VectorFixture, SetStoresAllAndNotifiesElementZeroOrAll) {
    subscribeElements();
    struct Case {
        bool oneArgument;
        bool notifyAll;
        std::vector<std::string> heard;
    };
    const Case cases[] = {{true, false, {"0"}}, {false, false, {"0"}}, {false, true, {"0", "1", "2"}}};
    std::int32_t round = 0;
    for (const Case& c : cases) {
        log.clear();
        ++round;
        auto values = vectorOf({round, round * 10, round * 100});
        if (c.oneArgument) {
            vector.set(values);
        } else {
            vector.set(values, c.notifyAll);
        }
        EXPECT_EQ(log.names(), c.heard) << "round " << round;
        EXPECT_EQ(valuesOf(vector), (std::vector<std::int32_t>{round, round * 10, round * 100}));
    }
}

TEST_F(VectorFixture, ElementZeroSubscriberReadsTheWholeNewVector) {
    std::vector<std::int32_t> seen;
    s0.m_onNotify = [&](Datapoint&) { seen = valuesOf(vector); };
    subscribeElements();
    vector.set(vectorOf({4, 5, 6}));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 5, 6}));
}

TEST_F(VectorFixture, WrongSizeThrowsAndChangesNothing) {
    subscribeElements();
    vector.set(vectorOf({1, 2, 3}));
    log.clear();
    for (const auto& bad : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{9, 9},
                            std::vector<std::int32_t>{9, 9, 9, 9}}) {
        try {
            vector.set(vectorOf(bad), true);
            ADD_FAILURE() << "size " << bad.size() << " accepted";
        } catch (const WrongVectorSizeException& e) {
            EXPECT_EQ(e.getGivenSize(), static_cast<std::int32_t>(bad.size()));
            EXPECT_EQ(e.getExpectedSize(), 3);
            EXPECT_EQ(e.getKey(), vector.getConfig().getKey());
        }
    }
    EXPECT_EQ(valuesOf(vector), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(log.names().empty());

    std::int32_t shortArray[2] = {0, 0};
    EXPECT_THROW(vector.getArray(shortArray, 2), WrongVectorSizeException);
    EXPECT_THROW(vector.setArray(shortArray, 2), WrongVectorSizeException);
}

TEST_F(VectorFixture, ArrayFormsCopyAllElements) {
    const std::int32_t in[3] = {7, 8, 9};
    vector.setArray(in, 3);
    std::int32_t out[3] = {};
    vector.getArray(out, 3);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), (std::vector<std::int32_t>{7, 8, 9}));
}

TEST(VectorGet, ResizesTheCallersVector) {
    LocalLongVectorDatapoint vector(VectorDatapointConfig("v"), 2);
    ZEBVector<std::int32_t> target(5, 3);
    vector.get(target);
    EXPECT_EQ(target.size(), 2);
    EXPECT_EQ(target[0], 0);
    LocalLongVectorDatapoint empty(VectorDatapointConfig("e"), 0);
    EXPECT_EQ(empty.get(target).size(), 0);
    empty.set(ZEBVector<std::int32_t>());
}

// Records which indexes were created, in which order.
class CountingVector : public detail::ValueVectorDatapoint<LongVectorDatapoint> {
public:
    CountingVector(std::int32_t size) : ValueVectorDatapoint(VectorDatapointConfig("counted"), size) {}
    mutable std::vector<std::int32_t> created;

protected:
    std::unique_ptr<detail::LocalLongDatapoint> createElement(std::int32_t index) const override {
        created.push_back(index);
        return ValueVectorDatapoint::createElement(index);
    }
};

TEST(VectorElements, MissingElementsAreCreatedInAscendingOrderOnce) {
    CountingVector vector(6);
    detail::LocalLongDatapoint& third = vector.getElement(3);
    EXPECT_EQ(vector.created, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(&vector.getElement(3), &third);
    vector.getElement(1);
    EXPECT_EQ(vector.created.size(), 4u);
    vector.getElement(5);
    EXPECT_EQ(vector.created, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(vector.getElement(0).isIndexed());

    for (std::int32_t bad : {-1, 6}) {
        EXPECT_THROW(vector.getElement(bad), zeb::assert::AssertIndexWithinBoundsFailure<std::int32_t>)
            << bad;
    }
    EXPECT_EQ(vector.created.size(), 6u);
}

} // namespace
