#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/DbLinearScaling.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"

using zeb::test::AssertReportRecorder;
using zeb::test::DataBaseNode;
using zeb::test::NodeModuleInfo;
using zeb::test::NoticeRecorder;

namespace {

enum : std::int32_t {
    kLongs = 10,
    kFloat = 11,
    kDisplayOnly = 12,
    kText = 13,
    kWord = 14,
    kDouble = 15,
    kRamBool = 16,
    kUnknown = 99,
};
constexpr std::int32_t kOwnUnit = 2;

void fillTable(DataBaseTable& table) {
    table.add(DataBaseTableItem(kLongs, "DBI_LONGS", DBT_LONG, 0, 0, 3, -100, 5, 100));
    table.add(DataBaseTableItem(kFloat, "DBI_FLOAT", DBT_FLOAT, 0, 0, 1, 0, 1.5, 10));
    // Access bits of the display kind only: an application node may not touch it.
    table.add(
        DataBaseTableItem(kDisplayOnly, "DBI_DISPLAY_ONLY", DBT_LONG, 0, 0, 1, 0, 1, 10, 0, nullptr, 0x30));
    table.add(DataBaseTableItem(kText, "DBI_TEXT", 0, 0, 10, "abc"));
    table.add(DataBaseTableItem(kWord, "DBI_WORD", DBT_WORD, 0, 0, 1, 0, 300, 65535));
    table.add(DataBaseTableItem(kDouble, "DBI_DOUBLE", DBT_DOUBLE, 0, 0, 1, -1, 0.5, 1));
    table.add(DataBaseTableItem(kRamBool, "DBI_RAM_BOOL", DBT_BOOL, 1, 0, 1, 0, 1, 1));
}

class DataBaseAccess : public ::testing::Test {
public:
    DataBaseAccess() : device(6, 131072, nullptr), info(0, kOwnUnit) { fillTable(table); }
    void SetUp() override {
        node = std::make_unique<DataBaseNode>(device, table, &info);
        handle = std::make_unique<IZEBDataBase>(node->db.get(), &table, &info);
    }
    DataBaseIdent at(std::int32_t id, std::int32_t index = 0, std::int32_t unit = kOwnUnit) {
        return DataBaseIdent(id, unit, index, &info);
    }
    std::vector<std::int32_t> longs() {
        std::vector<std::int32_t> values;
        EXPECT_TRUE(handle->getLongVector(at(kLongs), values));
        return values;
    }

    zeb::memory::BufferMemoryDevice device;
    NodeModuleInfo info;
    DataBaseTable table;
    std::unique_ptr<DataBaseNode> node;
    std::unique_ptr<IZEBDataBase> handle;
};

} // namespace

TEST_F(DataBaseAccess, RefusedAccessesReportTheirTextAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<bool(IZEBDataBase&, DataBaseAccess&)> access;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"unknown id", [](IZEBDataBase& h, DataBaseAccess& t) { return h.setLong(t.at(kUnknown), 1); },
         "Db id 99 not exist"},
        {"wrong type", [](IZEBDataBase& h, DataBaseAccess& t) { return h.setFloat(t.at(kLongs), 1.0); },
         "Db id 10 wrong type"},
        {"text written as a number",
         [](IZEBDataBase& h, DataBaseAccess& t) { return h.setLong(t.at(kText), 1); }, "Db id 13 wrong type"},
        {"access bit clear",
         [](IZEBDataBase& h, DataBaseAccess& t) { return h.setLong(t.at(kDisplayOnly), 3); },
         "Db id 12 access error"},
        {"unit not there",
         [](IZEBDataBase& h, DataBaseAccess& t) { return h.setLong(t.at(kLongs, 0, 5), 1); },
         "Db id 10 item error"},
        {"index beyond the item",
         [](IZEBDataBase& h, DataBaseAccess& t) { return h.setLong(t.at(kLongs, 3), 1); },
         "Db id 10 item error"},
        {"vector of the wrong type",
         [](IZEBDataBase& h, DataBaseAccess& t) {
             return h.setDWordVector(t.at(kLongs), std::vector<std::uint32_t>{1, 2, 3});
         },
         "Db id 10 wrong type"},
        {"subscription of an unknown id",
         [](IZEBDataBase& h, DataBaseAccess& t) {
             return h.subscribe(t.at(kUnknown), ProcessIdent(-5, 0, 0), false, true);
         },
         "Db id 99 not exist"},
    };
    for (const Case& c : cases) {
        AssertReportRecorder asserts;
        EXPECT_FALSE(c.access(*handle, *this)) << c.what;
        EXPECT_EQ(1, asserts.count()) << c.what;
        EXPECT_TRUE(asserts.contains(c.report)) << c.what << ": expected " << c.report;
        EXPECT_EQ((std::vector<std::int32_t>{5, 5, 5}), longs()) << c.what;
    }
}

TEST_F(DataBaseAccess, FailedReadsClearTheFlagAndGiveZeroOrEmpty) {
    AssertReportRecorder asserts;
    bool ok = true;
    EXPECT_EQ(0, handle->getLong(at(kUnknown), ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(0.0, handle->getFloat(at(kLongs), ok));
    EXPECT_FALSE(ok);
    ZEBString text("stale");
    ok = true;
    EXPECT_FALSE(handle->getString(at(kFloat), ok, text));
    EXPECT_FALSE(ok);
    EXPECT_STREQ("", text.text());
    EXPECT_EQ(-1, handle->getType(at(kUnknown)));
    EXPECT_EQ(-1, handle->getStoragePlace(at(kUnknown)));
    EXPECT_EQ(4, asserts.count()) << "getType of an unknown id reports nothing";
}

TEST_F(DataBaseAccess, WritesAreClampedAndConvertedToTheItemsType) {
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::function<double()> read;
        double expected;
    };
    const std::vector<Case> cases = {
        {"long above the maximum", [&] { return handle->setLong(at(kLongs, 1), 1000); },
         [&] { return handle->getLong(at(kLongs, 1)); }, 100},
        {"long below the minimum", [&] { return handle->setLong(at(kLongs, 2), -1000); },
         [&] { return handle->getLong(at(kLongs, 2)); }, -100},
        {"float below the minimum", [&] { return handle->setFloat(at(kFloat), -3); },
         [&] { return handle->getFloat(at(kFloat)); }, 0},
        {"float narrowed", [&] { return handle->setFloat(at(kFloat), 2.1); },
         [&] { return handle->getFloat(at(kFloat)); }, static_cast<double>(2.1f)},
        {"word takes the low 16 bits", [&] { return handle->setWord(at(kWord), 0x12345u); },
         [&] { return handle->getWord(at(kWord)); }, 0x2345},
        {"double above the maximum", [&] { return handle->setDouble(at(kDouble), 7.5); },
         [&] { return handle->getDouble(at(kDouble)); }, 1},
        {"number into a long item rounds", [&] { return handle->setNumber(at(kLongs, 0), 41.6); },
         [&] { return handle->getLong(at(kLongs, 0)); }, 42},
        {"own-unit ident reaches the same item", [&] { return handle->setLong(at(kLongs, 0, -3), 7); },
         [&] { return handle->getLong(at(kLongs, 0)); }, 7},
    };
    AssertReportRecorder asserts;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.write()) << c.what;
        EXPECT_EQ(c.expected, c.read()) << c.what;
    }
    ZEBString text;
    bool ok = false;
    EXPECT_TRUE(handle->setString(at(kText), ZEBString("a text much longer than ten")));
    EXPECT_TRUE(handle->getString(at(kText), ok, text));
    EXPECT_STREQ("a text muc", text.text());
    EXPECT_EQ(0, asserts.count());
}

TEST_F(DataBaseAccess, SubscriptionsFollowTheirFlagsAndAreCounted) {
    AssertReportRecorder asserts;
    NoticeRecorder notices;
    const ProcessIdent plain(-601, 0, 0);
    const ProcessIdent everyWrite(-602, 0, 0);
    const ProcessIdent sendNow(-603, 0, 0);

    ASSERT_TRUE(handle->subscribe(at(kLongs, 1), plain, false, false));
    ASSERT_TRUE(handle->subscribe(at(kLongs, 1), everyWrite, true, false));
    EXPECT_TRUE(notices.take().empty()) << "nothing is sent at subscription without send-now";

    ASSERT_TRUE(handle->subscribe(at(kLongs, 1), sendNow, false, true));
    auto got = notices.take();
    ASSERT_EQ(1u, got.size()) << "send-now: the current value at once";
    EXPECT_EQ(sendNow, got[0].subscriber);
    EXPECT_EQ(5, got[0].value.get<std::int32_t>());

    // An equal value: only the every-write subscriber hears of it.
    ASSERT_TRUE(handle->setLong(at(kLongs, 1), 5));
    got = notices.take();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(everyWrite, got[0].subscriber);

    // A change reaches all three, with the item, its element, its type and the stored value.
    ASSERT_TRUE(handle->setLong(at(kLongs, 1), 500));
    got = notices.take();
    ASSERT_EQ(3u, got.size());
    for (const auto& n : got) {
        EXPECT_EQ(kLongs, n.ident.itemId());
        EXPECT_EQ(kOwnUnit, n.ident.unit()) << "the item's unit, as the subscriber named it";
        EXPECT_TRUE(n.ident == at(kLongs, 1));
        EXPECT_EQ(1, n.ident.index());
        EXPECT_EQ(DBT_LONG, n.type);
        EXPECT_EQ(100, n.value.get<std::int32_t>()) << "the clamped value";
    }
    // Another element of the item is not watched.
    ASSERT_TRUE(handle->setLong(at(kLongs, 0), 9));
    EXPECT_TRUE(notices.take().empty());

    // Two subscriptions need two unsubscriptions.
    ASSERT_TRUE(handle->subscribe(at(kLongs, 1), plain, false, false));
    ASSERT_TRUE(handle->unsubscribe(at(kLongs, 1), plain, 1));
    ASSERT_TRUE(handle->unsubscribe(at(kLongs, 1), everyWrite, 1));
    ASSERT_TRUE(handle->unsubscribe(at(kLongs, 1), sendNow, 1));
    ASSERT_TRUE(handle->setLong(at(kLongs, 1), 1));
    got = notices.take();
    ASSERT_EQ(1u, got.size()) << "one subscription of the first subscriber is left";
    EXPECT_EQ(plain, got[0].subscriber);
    ASSERT_TRUE(handle->unsubscribe(at(kLongs, 1), plain, 1));
    EXPECT_FALSE(handle->unsubscribe(at(kLongs, 1), plain, 1)) << "nothing left to cancel";
    ASSERT_TRUE(handle->setLong(at(kLongs, 1), 2));
    EXPECT_TRUE(notices.take().empty());
    EXPECT_EQ(0, asserts.count());
}

TEST_F(DataBaseAccess, DescriptionAndAccessFlag) {
    EXPECT_EQ(DBT_WORD, handle->getType(at(kWord)));
    EXPECT_EQ(3, handle->getNumberOfItems(at(kLongs)));
    EXPECT_EQ(3, handle->getNumberOfItems(at(kText))) << "(10 + 1) / 4 rounded up";
    EXPECT_TRUE(handle->isValidIndex(at(kLongs, 2)));
    EXPECT_FALSE(handle->isValidIndex(at(kLongs, 3)));
    EXPECT_FALSE(handle->isValidIndex(at(kText, 1)));
    EXPECT_EQ(0, handle->getStoragePlace(at(kLongs)));
    EXPECT_TRUE(handle->hasAccessFlag(at(kLongs)));
    EXPECT_FALSE(handle->hasAccessFlag(at(kDisplayOnly)));
}

TEST_F(DataBaseAccess, LinearScalingMapsOntoTheItemsRangeAndType) {
    AssertReportRecorder asserts;
    struct Case {
        const char* what;
        double from, to, offset, position;
        std::int32_t expected;
    };
    // Item kLongs element 0: -100..100.
    const std::vector<Case> cases = {
        {"start of the range", 0, 10, 0, 0, -100},
        {"middle", 0, 10, 0, 5, 0},
        {"end", 0, 10, 0, 10, 100},
        {"offset moves the position", 0, 10, 2, 3, 0},
        {"beyond the range is clamped", 0, 10, 0, 50, 100},
        {"offset taking the range's start back to 0", 5, 15, -5, 10, 0},
    };
    for (const Case& c : cases) {
        DbLinearScaling scaling(node->db.get(), &table);
        scaling.bind(at(kLongs, 0));
        scaling.setRange(c.from, c.to, c.offset);
        scaling.setValue(c.position);
        EXPECT_EQ(c.expected, handle->getLong(at(kLongs, 0))) << c.what;
    }
    // A float item takes the scaled value as it is.
    DbLinearScaling toFloat(node->db.get(), &table);
    toFloat.bind(at(kFloat));
    toFloat.setRange(0, 4, 0);
    toFloat.setValue(1);
    EXPECT_FLOAT_EQ(2.5f, static_cast<float>(handle->getFloat(at(kFloat))));

    ASSERT_TRUE(handle->setLong(at(kLongs, 0), 33));
    // An empty input range writes nothing (no division by zero).
    DbLinearScaling empty(node->db.get(), &table);
    empty.bind(at(kLongs, 0));
    empty.setRange(4, 4, 0);
    empty.setValue(4);
    EXPECT_EQ(33, handle->getLong(at(kLongs, 0)));
    // Unbound (id -1): nothing.
    DbLinearScaling unbound(node->db.get(), &table);
    unbound.bind(DataBaseIdent(-1, 0, 0, &info));
    unbound.setRange(0, 10, 0);
    unbound.setValue(5);
    EXPECT_EQ(33, handle->getLong(at(kLongs, 0)));
    // The dummy ignores everything.
    DummyDbLinearScaling dummy;
    dummy.bind(at(kLongs, 0));
    dummy.setRange(0, 10, 0);
    dummy.setValue(10);
    EXPECT_EQ(33, handle->getLong(at(kLongs, 0)));
    EXPECT_EQ(0, asserts.count());
}
