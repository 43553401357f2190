#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "ZebGeneralTestSupport.h"

namespace {

class ProcessMapTest : public ::testing::Test {
protected:
    void SetUp() override { prepareNode(); }
    ProcessMap& map() { return *ProcessMap::instance(); }
};

} // namespace

TEST_F(ProcessMapTest, BaseTableIsRegisteredAsItStands) {
    auto rows = baseProcessTable();
    ASSERT_EQ(rows.size(), 146u);
    std::set<std::int32_t> ids;
    for (const BaseProcessRow& row : rows) {
        ids.insert(row.processId);
        EXPECT_STREQ(map().nameOf(ProcessIdent(row.processId, 0, 0)).text(), row.name);
        EXPECT_EQ(map().roleOf(row.processId), row.role);
    }
    EXPECT_EQ(ids.size(), rows.size()); // no id twice
    EXPECT_STREQ(map().nameOf(ProcessIdent(-104, 0, 0)).text(), "LogServerTimingProcess_A");
}

TEST_F(ProcessMapTest, RoleLookups) {
    AssertRecorder asserts;
    struct Case {
        std::int32_t role, nodeKind, expected;
    };
    for (Case c : {Case{-1008, 6, -111}, Case{-1008, 2, -2}, Case{-1004, 1, -4}, Case{-1004, 0, -54},
                   Case{-4, 0, -20}}) {
        EXPECT_EQ(map().processIdOf(c.role, c.nodeKind), c.expected) << c.role << "/" << c.nodeKind;
    }
    EXPECT_EQ(asserts.size(), 0u);
    EXPECT_EQ(map().processIdOf(-1, 0), -3);
    EXPECT_EQ(asserts.countStartingWith("ProcessMap.cpp"), 1);

    EXPECT_EQ(map().roleOf(-48), -8);
    EXPECT_EQ(map().roleOf(-5), -1);
    EXPECT_EQ(map().roleOf(-99999), -1);
    EXPECT_EQ(asserts.size(), 1u);
    EXPECT_EQ(map().roleOf(-3), -1);
    EXPECT_EQ(asserts.size(), 2u);

    // On the own node kind (0 without installed module information).
    EXPECT_EQ(map().processIdOf(-1012), map().processIdOf(-1012, ownNodeKind()));
}

TEST_F(ProcessMapTest, IdentOfRoleOnAModule) {
    ProcessIdent ident = map().identOf(-1002, 5);
    EXPECT_EQ(ident.processId(), map().processIdOf(-1002, nodeKindOfModule(5)));
    EXPECT_EQ(ident.instance(), 0);
    EXPECT_EQ(ident.hardwareUnit(), nodeNumberOfModule(5));
}

TEST_F(ProcessMapTest, KnownAndOwnProcesses) {
    EXPECT_FALSE(map().isKnown(-13, 8));
    EXPECT_TRUE(map().isKnown(-13, -2));
    EXPECT_TRUE(map().isKnown(-13, 7));
    EXPECT_FALSE(map().isKnown(-13, -3));
    EXPECT_FALSE(map().isKnown(-99999, 0));

    const std::int32_t own = ownNodeNumber();
    EXPECT_EQ(map().isOwnProcess(-13, own), ownNodeKind() == 0); // EventLogProcess_A
    EXPECT_EQ(map().isOwnProcess(-15, own), ownNodeKind() == 1); // EventLogCopyProcess_D
    EXPECT_FALSE(map().isOwnProcess(-13, own + 1));
    EXPECT_FALSE(map().isOwnProcess(-99999, own));
}

TEST_F(ProcessMapTest, UnknownIdsGiveNoNameAndMinusOne) {
    EXPECT_STREQ(map().nameOf(ProcessIdent(-99999, 0, 0)).text(), "NoName");
    EXPECT_EQ(&map().nameOf(ProcessIdent(-99999, 0, 0)), &static_cast<const ZEBString&>(NoName::instance()));
    EXPECT_EQ(map().nodeNumberOf(ProcessIdent(-99999, 0, 0)), -1);
    EXPECT_EQ(map().nodeNumberOf(ProcessIdent(-13, 0, 1)), nodeNumberOf(0, 1));
}

TEST_F(ProcessMapTest, SecondRegistrationOfTheBaseTableAssertsEveryRowAndChangesNothing) {
    AssertRecorder asserts;
    const int before = map().count();
    const std::int32_t ownKind = map().countOwnKind();
    registerBaseProcessIds();
    EXPECT_EQ(map().count(), before);
    EXPECT_EQ(map().countOwnKind(), ownKind);
    auto rows = baseProcessTable();
    ASSERT_EQ(asserts.size(), rows.size());
    for (const BaseProcessRow& row : rows) {
        EXPECT_TRUE(asserts.has("ProcessMap.cpp(" + std::to_string(row.processId) + ")")) << row.processId;
    }
    // The first entry is kept.
    map().add(ProcessMapEntry(-48, 1, "Other", -77));
    EXPECT_EQ(map().roleOf(-48), -8);
}

TEST_F(ProcessMapTest, CountOwnKindCountsTheRowsOfTheOwnNodeKind) {
    int expected = 0;
    for (const BaseProcessRow& row : baseProcessTable()) {
        expected += row.nodeKind == ownNodeKind() ? 1 : 0;
    }
    // Test ids of other tests may have been added with kind 0 when run in one program.
    EXPECT_GE(map().countOwnKind(), expected);
}

TEST_F(ProcessMapTest, FullMapDropsNewEntriesWithAnAssert) {
    AssertRecorder asserts;
    int added = 0;
    for (std::int32_t id = -20000; map().count() < ProcessMap::kCapacity; --id) {
        map().add(ProcessMapEntry(id, 3, "Filler"));
        ++added;
    }
    EXPECT_EQ(asserts.size(), 0u);
    map().add(ProcessMapEntry(-30000, 3, "Overflow"));
    EXPECT_EQ(asserts.size(), 1u);
    EXPECT_FALSE(map().isKnown(-30000, 0));
    EXPECT_EQ(map().count(), ProcessMap::kCapacity);
    // Leave the base table alone for other tests of the same program.
    map().resetForTest();
    prepareNode();
}

TEST_F(ProcessMapTest, PrintWritesOneLinePerEntryInIdOrderAndStopsAtTheFirstRefusal) {
    LineSink sink;
    EXPECT_TRUE(map().printTo(sink));
    ASSERT_EQ(static_cast<int>(sink.lines.size()), map().count());
    // Ascending process ids: the most negative first.
    EXPECT_EQ(sink.lines.back(), "-4 1 -1004 GuiProcess_D\n");
    bool found = false;
    for (const std::string& line : sink.lines) {
        found = found || line == "-111 6 -1008 EventRegistryProcess_C\n";
    }
    EXPECT_TRUE(found);

    LineSink refusing(3);
    EXPECT_FALSE(map().printTo(refusing));
    EXPECT_EQ(refusing.lines.size(), 3u);
    EXPECT_EQ(refusing.refused, 1);
}
