#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/detail/GroupImpl.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"

namespace {

using namespace zeb::datapoint;

class WatchedGroup : public detail::GroupImpl<> {
public:
    using GroupImpl::GroupImpl;
    std::vector<Datapoint*> added;

protected:
    void onDatapointAdded(Datapoint& datapoint) override { added.push_back(&datapoint); }
};

TEST(GroupImpl, KeepsEachDatapointOnceInOrderOfAdding) {
    GroupConfig config("Engine");
    WatchedGroup group(config);
    detail::LocalLongDatapoint a(DatapointConfig("a"));
    detail::LocalBoolDatapoint b(DatapointConfig("b"));
    detail::LocalLongDatapoint sameNameAsA(DatapointConfig("a"));

    group.addDatapoint(&a);
    group.add(&b);
    group.addDatapoint(&a);
    group.addDatapoint(&sameNameAsA); // a different datapoint, though equally configured

    EXPECT_EQ(group.getSize(), 3);
    EXPECT_EQ(group.size(), 3);
    EXPECT_EQ(group.getDatapoint(0), &a);
    EXPECT_EQ(group.at(1), &b);
    EXPECT_EQ(group.getDatapoint(2), &sameNameAsA);
    EXPECT_EQ(group.added, (std::vector<Datapoint*>{&a, &b, &sameNameAsA}));
}

TEST(GroupImpl, OwnsACopyOfItsConfiguration) {
    auto config = std::make_unique<GroupConfig>("Engine");
    detail::GroupImpl<> group(*config);
    config.reset();
    EXPECT_TRUE(group.getConfig().getName() == ZEBString("Engine"));
    EXPECT_EQ(&group.config(), &group.getConfig());
}

TEST(GroupImpl, IndexOutsideTheGroupThrowsNamingIndex) {
    detail::GroupImpl<> group(GroupConfig("g"));
    detail::LocalLongDatapoint a(DatapointConfig("a"));
    group.addDatapoint(&a);
    for (std::int32_t index : {1, -1, 100}) {
        try {
            group.getDatapoint(index);
            ADD_FAILURE() << index;
        } catch (const IGroup::IndexFailure& e) {
            EXPECT_EQ(e.variableName(), "index");
            EXPECT_EQ(e.value(), index);
            EXPECT_EQ(e.lower(), 0);
            EXPECT_EQ(e.upper(), 1);
        }
    }
    EXPECT_THROW(group.addDatapoint(nullptr), zeb::assert::AssertNotNullFailure);
}

} // namespace
