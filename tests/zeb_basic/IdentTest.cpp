#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"
#include "Base/ZEBBasic/Source/IpAddressValue.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"

namespace {

// A node whose database unit is 2, optionally a database client.
class FakeModuleInfo : public zeb::DefaultModuleInfo {
public:
    explicit FakeModuleInfo(bool client = false, std::int32_t node = 11) : m_client(client), m_node(node) {}
    std::int32_t ownDatabaseUnit() const override { return 2; }
    bool isDatabaseClient() const override { return m_client; }
    std::int32_t nodeNumber() const override { return m_node; }
    std::int32_t nodeKind() const override { return 1; }

private:
    bool m_client;
    std::int32_t m_node;
};

// Serves item 7 itself.
class FakeTable : public zeb::IDataBaseTableQuery {
public:
    bool servesLocally(const DataBaseIdent& ident) const override { return ident.itemId() == 7; }
};

// Installs a module information for one test and removes it afterwards.
class InstalledNode : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(zeb::GlobalModuleInfo::instance().install(&m_info)); }
    void TearDown() override { zeb::GlobalModuleInfo::instance().uninstall(&m_info); }
    FakeModuleInfo m_info{false, 11};
};

FakeTable s_lookedUpTable;
zeb::IDataBaseTableQuery* lookUpTable() {
    return &s_lookedUpTable;
}

} // namespace

TEST(DataBaseIdent, OwnUnitIsTheModuleInformationsDatabaseUnit) {
    FakeModuleInfo node(false);
    const DataBaseIdent ident(5, DataBaseIdent::kOwnUnit, 0, &node);
    EXPECT_EQ(ident.unit(), 2);
    EXPECT_FALSE(ident.isLocal());
    EXPECT_EQ(DataBaseIdent(5, 4, 1, &node).unit(), 4);
}

TEST(DataBaseIdent, ADatabaseClientMarksItemsItServesItselfLocal) {
    FakeModuleInfo client(true);
    FakeTable table;
    const DataBaseIdent served(7, 3, 0, &client, &table);
    EXPECT_EQ(served.unit(), 0);
    EXPECT_TRUE(served.isLocal());
    const DataBaseIdent remote(8, 3, 0, &client, &table);
    EXPECT_EQ(remote.unit(), 3);
    EXPECT_FALSE(remote.isLocal());
    // Not a client: the table is not asked.
    FakeModuleInfo server(false);
    EXPECT_FALSE(DataBaseIdent(7, 3, 0, &server, &table).isLocal());
    // Without a table given, the installed lookup finds it; without a lookup nothing is local.
    EXPECT_FALSE(DataBaseIdent(7, 3, 0, &client).isLocal());
    zeb::setDataBaseTableLookup(&lookUpTable);
    EXPECT_TRUE(DataBaseIdent(7, 3, 0, &client).isLocal());
    zeb::setDataBaseTableLookup(nullptr);
}

TEST(DataBaseIdent, EqualityIgnoresTheUnitOnlyForALocalLeftSide) {
    FakeModuleInfo client(true);
    FakeModuleInfo server(false);
    FakeTable table;
    const DataBaseIdent local(7, 3, 1, &client, &table);
    const DataBaseIdent other(7, 5, 1, &server);
    EXPECT_TRUE(local == other);
    EXPECT_FALSE(other == local);
    EXPECT_FALSE(DataBaseIdent(7, 5, 2, &server) == DataBaseIdent(7, 5, 1, &server));
    EXPECT_TRUE(DataBaseIdent(9, 5, 1, &server) == DataBaseIdent(9, 5, 1, &server));
}

TEST(DataBaseIdent, OrdersByItemUnitIndexAndHashesEqualIdentsAlike) {
    FakeModuleInfo node(false);
    const std::vector<DataBaseIdent> sorted{DataBaseIdent(-1, 9, 9, &node), DataBaseIdent(1, -5, 3, &node),
                                            DataBaseIdent(1, 0, 0, &node), DataBaseIdent(1, 0, 1, &node),
                                            DataBaseIdent(2, 0, 0, &node)};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(sorted[i] < sorted[i + 1]) << i;
        EXPECT_FALSE(sorted[i + 1] < sorted[i]) << i;
    }
    EXPECT_EQ(DataBaseIdent(1, 0, 1, &node).hash(), DataBaseIdent(1, 0, 1, &node).hash());
    std::set<std::uint32_t> hashes;
    for (int id = 0; id < 50; ++id) {
        for (int index = 0; index < 4; ++index) {
            hashes.insert(DataBaseIdent(id, 0, index, &node).hash());
        }
    }
    EXPECT_GT(hashes.size(), 190u); // spreads neighbouring idents
}

TEST(IpAddressValue, ParsesDottedTextsOfFourOctets) {
    const struct {
        const char* text;
        bool ok;
        std::uint32_t address;
    } cases[] = {{"192.168.1.20", true, 0xC0A80114u},
                 {"0.0.0.0", true, 0u},
                 {"255.255.255.255", true, 0xFFFFFFFFu},
                 {"10.0.0.256", false, 0},
                 {"1.2.3.4.5", false, 0},
                 {"1.2.3", false, 0},
                 {"1..2.3", false, 0},
                 {"a.b.c.d", false, 0},
                 {"-1.2.3.4", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        IpAddressValue value(0x0A000001u);
        EXPECT_EQ(value.parse(ZEBString(c.text)), c.ok) << c.text;
        EXPECT_EQ(value.isInvalid(), !c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value.address(), c.address) << c.text;
            EXPECT_STREQ(value.text().text(), c.text);
        } else {
            EXPECT_EQ(value.address(), 0x0A000001u) << c.text; // former value kept
            EXPECT_STREQ(value.text().text(), "10.0.0.1");
        }
    }
    EXPECT_TRUE(IpAddressValue().isInvalid());
    const IpAddressValue fromText(ZEBString("1.2.3.4"));
    EXPECT_FALSE(fromText.isInvalid());
    EXPECT_EQ(fromText.address(), 0x01020304u);
    const IpAddressValue badText(ZEBString("1.2.3.999"));
    EXPECT_TRUE(badText.isInvalid());
    EXPECT_EQ(badText.address(), 0u);
}

TEST(GlobalModuleInfo, DefaultAnswersUntilOneIsInstalledAndTheFirstStays) {
    zeb::GlobalModuleInfo& holder = zeb::GlobalModuleInfo::instance();
    ASSERT_FALSE(holder.isInstalled());
    EXPECT_EQ(holder.moduleInfo().nodeNumber(), -1);
    EXPECT_EQ(holder.moduleInfo().nodeKind(), 0);
    EXPECT_STREQ(holder.moduleInfo().moduleName(3), "");

    FakeModuleInfo first(false, 11);
    FakeModuleInfo second(false, 12);
    EXPECT_TRUE(holder.install(&first));
    const auto asserts = AssertHandler::instance().count();
    EXPECT_FALSE(holder.install(&second));
    EXPECT_EQ(AssertHandler::instance().count(), asserts + 1);
    EXPECT_EQ(holder.moduleInfo().nodeNumber(), 11);
    holder.uninstall(&second); // not the installed one: no effect
    EXPECT_EQ(holder.moduleInfo().nodeNumber(), 11);
    holder.uninstall(&first);
    EXPECT_EQ(holder.moduleInfo().nodeNumber(), -1);
}

using ProcessIdentOnNode = InstalledNode;

TEST_F(ProcessIdentOnNode, DefaultsToTheOwnNodeAndNoProcess) {
    const ProcessIdent none;
    EXPECT_EQ(none.hardwareUnit(), 11);
    EXPECT_EQ(none.instance(), 0);
    EXPECT_EQ(none.processId(), -2);
    EXPECT_EQ(none, ProcessIdent(-2));
    EXPECT_EQ(ProcessIdent(-40, 2), ProcessIdent(-40, 2, 11));
    EXPECT_NE(ProcessIdent(-40, 0, 11), ProcessIdent(-40, 0, 12));
}

TEST(ProcessIdent, OrdersByProcessIdThenInstanceThenUnit) {
    const std::vector<ProcessIdent> sorted{ProcessIdent(-50, 3, 9), ProcessIdent(-40, 0, 12),
                                           ProcessIdent(-40, 1, 0), ProcessIdent(-40, 1, 1),
                                           ProcessIdent(5, 0, 0)};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(sorted[i] < sorted[i + 1]) << i;
        EXPECT_FALSE(sorted[i + 1] < sorted[i]) << i;
    }
}

TEST_F(ProcessIdentOnNode, RoundTripsThroughArchivesByValueAndPointer) {
    const ProcessIdent value(-33, 2, 3);
    const ProcessIdent pointed(-61, 0, 1);
    const ProcessIdent* pointer = &pointed;
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive ar(out, 3);
        zeb::serialization::IOutputArchive& ia = ar;
        ia << value << pointer;
    }
    std::istringstream in(out.str());
    zeb::serialization::BinaryInputArchive ar(in, 3);
    zeb::serialization::IInputArchive& ia = ar;
    ProcessIdent back;
    ProcessIdent* created = nullptr;
    ia >> back >> created;
    EXPECT_EQ(back, value);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(*created, pointed);
    delete created;
}

TEST(ProcessIdent, MailBodyFormIsProcessIdInstanceUnit) {
    struct Body {
        std::vector<std::int32_t> words;
        std::size_t next = 0;
        void writeInt32(std::int32_t v) { words.push_back(v); }
        std::int32_t readInt32() { return words.at(next++); }
    } body;
    ProcessIdent(-33, 2, 3).writeTo(body);
    EXPECT_EQ(body.words, (std::vector<std::int32_t>{-33, 2, 3}));
    ProcessIdent back(0, 0, 0);
    back.readFrom(body);
    EXPECT_EQ(back, ProcessIdent(-33, 2, 3));
}
