#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/BaseDataBaseItems.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"

using zeb::test::AssertReportRecorder;

TEST(DataBaseTableRows, ConstructorsCutAndReportWhatDoesNotFit) {
    struct Case {
        const char* what;
        DataBaseTableItem (*make)();
        std::int32_t numberOfItems;
        double maxValue;
        std::size_t defaults;
        const char* report; // text of the one report, or none
    };
    static const std::vector<double> threeDefaults{1, 2, 3};
    const std::vector<Case> cases = {
        {"300 elements cut to 256", [] { return DataBaseTableItem(1, "A", DBT_LONG, 1, 0, 300, 0, 0, 10); },
         256, 10, 256, ""},
        {"double with 200 cut to 128",
         [] { return DataBaseTableItem(2, "B", DBT_DOUBLE, 1, 0, 200, 0, 0, 10); }, 128, 10, 128, ""},
        {"text type through the numeric constructor",
         [] { return DataBaseTableItem(3, "C", DBT_STRING, 1, 0, 1, 0, 0, 10); }, 1, 10, 1,
         "Wrong constructor. Id: 3"},
        {"defaults of the wrong length ignored",
         [] { return DataBaseTableItem(4, "D", DBT_LONG, 1, 0, 2, 0, 7, 10, 0, &threeDefaults); }, 2, 10, 2,
         ""},
        {"string maximum 2000 cut to 1023", [] { return DataBaseTableItem(5, "E", 1, 0, 2000, "x"); }, 256,
         1023, 0, ""},
        {"wide maximum 600 cut to 511",
         [] { return DataBaseTableItem(6, "F", 1, 0, 600, ZEBStringUC(u"y")); }, 256, 511, 0, ""},
        {"string of 10: (10 + 1) / 4 rounded up", [] { return DataBaseTableItem(7, "G", 1, 0, 10, "abc"); },
         3, 10, 0, ""},
    };
    for (const Case& c : cases) {
        AssertReportRecorder asserts;
        const DataBaseTableItem row = c.make();
        EXPECT_EQ(c.numberOfItems, row.numberOfItems) << c.what;
        EXPECT_EQ(c.maxValue, row.maxValue) << c.what;
        EXPECT_EQ(c.defaults, row.defaultValues.size()) << c.what;
        if (c.numberOfItems == 3) {
            EXPECT_EQ(0, asserts.count()) << c.what;
        } else {
            EXPECT_GE(asserts.count(), 1) << c.what << ": every cut is reported";
        }
        if (std::strlen(c.report) > 0) {
            EXPECT_TRUE(asserts.contains(c.report)) << c.what;
        }
    }
    {
        AssertReportRecorder asserts;
        const DataBaseTableItem row(8, "H", DBT_LONG, 1, 0, 2, 0, 7, 10, 0, &threeDefaults);
        EXPECT_EQ((std::vector<double>{7, 7}), row.defaultValues) << "every element gets the default";
        EXPECT_EQ(1, asserts.count());
        const DataBaseTableItem text(9, "I", 1, 0, 3, "abcdef");
        EXPECT_EQ("abc", text.defaultText) << "a longer default is cut to the maximum";
        EXPECT_EQ(2, asserts.count());
    }
    // Text maxima at and just past their limits: a cut maximum is reported twice (the row's
    // id and the length asked for), a maximum at the limit not at all.
    struct Limit {
        bool wide;
        std::int32_t asked;
        std::int32_t kept;
        std::int32_t numberOfItems;
        int reports;
    };
    const Limit limits[] = {
        {false, 1023, 1023, 256, 0},
        {false, 1024, 1023, 256, 2},
        {true, 511, 511, 256, 0},
        {true, 512, 511, 256, 2},
    };
    for (const Limit& l : limits) {
        AssertReportRecorder asserts;
        const DataBaseTableItem row = l.wide ? DataBaseTableItem(10, "J", 1, 0, l.asked, ZEBStringUC(u""))
                                             : DataBaseTableItem(10, "J", 1, 0, l.asked, "");
        EXPECT_EQ(l.kept, row.maxValue) << l.asked;
        EXPECT_EQ(l.numberOfItems, row.numberOfItems) << l.asked;
        EXPECT_EQ(l.reports, asserts.count()) << l.asked;
    }
}

TEST(DataBaseTableRows, AddRefusesIdMinusOneKeepsDuplicatesAndTheLaterRowWins) {
    AssertReportRecorder asserts;
    DataBaseTable table;
    EXPECT_FALSE(table.add(DataBaseTableItem(-1, "NONE", DBT_LONG, 1, 0, 1, 0, 0, 1)));
    EXPECT_EQ(1, asserts.count());
    EXPECT_EQ(0, table.size());
    ASSERT_TRUE(table.add(DataBaseTableItem(5, "FIRST", DBT_LONG, 1, 0, 1, 0, 1, 10)));
    ASSERT_TRUE(table.add(DataBaseTableItem(6, "OTHER", DBT_LONG, 1, 0, 1, 0, 0, 10)));
    ASSERT_TRUE(table.add(DataBaseTableItem(5, "SECOND", DBT_LONG, 1, 0, 1, 0, 2, 10)));
    EXPECT_EQ(3, table.size());
    EXPECT_EQ("FIRST", table.row(0).name);
    EXPECT_EQ("SECOND", table.row(2).name);
    EXPECT_EQ("SECOND", table.itemName(5, 0));
    EXPECT_EQ("", table.itemName(77, 0));
    std::int32_t id = 0;
    EXPECT_TRUE(table.findId("OTHER", id));
    EXPECT_EQ(6, id);
    EXPECT_FALSE(table.findId("NOPE", id));
    double limit = 0;
    EXPECT_TRUE(table.getMaximum(DataBaseIdent(5, 0, 0), limit));
    EXPECT_EQ(10, limit);
    EXPECT_FALSE(table.getMinimum(DataBaseIdent(77, 0, 0), limit));
    EXPECT_EQ(2, asserts.count());

    // In the database the later row's defaults are the item's.
    zeb::memory::BufferMemoryDevice device(6, 131072, nullptr);
    zeb::test::NodeModuleInfo info(0, 0);
    zeb::test::DataBaseNode node(device, table, &info);
    EXPECT_EQ(2, IZEBDataBase(node.db.get(), &table, &info).getLong(DataBaseIdent(5, 0, 0, &info)));
}

TEST(DataBaseTableRows, BaseAndLocalTablesDefineTheFrameworkItems) {
    DataBaseTable table;
    createBaseDataBaseItems(&table);
    createLocalDataBaseItems(1, &table);
    const DataBaseTableItem* mask = table.findRow(DBI_TCPIP_ETHERNET_INTERFACE1_NET_MASK);
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(DBT_DWORD, mask->type);
    EXPECT_EQ(4294967040.0, mask->defaultValues[0]);
    // The Ethernet items hold one element per module number.
    struct PerModule {
        std::int32_t id;
        std::int32_t type;
        double minValue;
        double maxValue;
    };
    const PerModule perModule[] = {
        {DBI_TCPIP_ETHERNET_INTERFACE1_IP_ADDRESS, DBT_DWORD, 0, 4294967295.0},
        {DBI_TCPIP_ETHERNET_INTERFACE1_NET_MASK, DBT_DWORD, 0, 4294967295.0},
        {DBI_TCPIP_ETHERNET_INTERFACE1_DEFAULT_GATEWAY, DBT_DWORD, 0, 4294967295.0},
        {DBI_TCPIP_ETHERNET_INTERFACE1_TYPE, DBT_LONG, 0, 100},
        {DBI_TCPIP_ETHERNET_INTERFACE1_STATUS, DBT_LONG, -1, 10},
    };
    for (const PerModule& item : perModule) {
        const DataBaseTableItem* row = table.findRow(item.id);
        ASSERT_NE(nullptr, row) << item.id;
        EXPECT_EQ(item.type, row->type) << item.id;
        EXPECT_EQ(20, row->numberOfItems) << item.id;
        EXPECT_EQ(item.minValue, row->minValue) << item.id;
        EXPECT_EQ(item.maxValue, row->maxValue) << item.id;
    }
    const DataBaseTableItem* ssid = table.findRow(DBI_WLAN_SSID);
    ASSERT_NE(nullptr, ssid);
    EXPECT_EQ(std::u16string(u"ANY"), ssid->defaultWideText);
    const DataBaseTableItem* drill = table.findRow(LDBI_LS_DRILLDATA_UNIT);
    ASSERT_NE(nullptr, drill);
    EXPECT_EQ(1, drill->storagePlace) << "a local item of the display kind";
    EXPECT_EQ(0, drill->defaultValues[0]) << "default 0 on the display kind";
    EXPECT_EQ(nullptr, table.findRow(-131)) << "there is no item -131";
    EXPECT_TRUE(isSecretDataBaseItem(DBI_LOGIN_OP_PASSWD));
    EXPECT_TRUE(isSecretDataBaseItem(DBI_WLAN_ENCRYPTION_KEY_1));
    EXPECT_FALSE(isSecretDataBaseItem(DBI_WLAN_SSID));
}

namespace {
class DumpFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zeb_dbtable_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        IDisk().setWriteProtection(false);
    }
    void TearDown() override {
        IDisk().setWriteProtection(true);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    std::string get(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string m_dir;
    std::filesystem::path m_previous;
};

void dumpTable(DataBaseTable& table) {
    const std::vector<double> defaults{1.5, -2.25};
    table.add(DataBaseTableItem(-7, "DBI_LONG", DBT_LONG, 0, 0, 1, -10, 3, 10));
    table.add(DataBaseTableItem(-8, "DBI_FLOATS", DBT_FLOAT, 1, 1, 2, -5, 0, 5, 0, &defaults));
    table.add(DataBaseTableItem(-9, "DBI_TEXT", 0, 0, 10, "abc"));
    // The dump is 8-bit text in code page 1252: the euro sign is 0x80 there, U+0101 has no place.
    table.add(DataBaseTableItem(-10, "DBI_WIDE", 0, 6, 5, ZEBStringUC(u"x\u20AC\u0101"), 0, 0x3300u));
    table.add(
        DataBaseTableItem(DBI_LOGIN_SE_PASSWD, "DBI_LOGIN_SE_PASSWD", DBT_LONG, 0, 0, 1, 0, 1234, 99999));
}
} // namespace

TEST_F(DumpFolder, TheTextDumpHasTheHeaderAndOneLinePerRowWithSecretsMasked) {
    DataBaseTable table;
    dumpTable(table);
    ZEBDiskFile file(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("DbTable.txt"), FF_ST, false));
    ASSERT_TRUE(file.open(FM_WRITE_TEXT));
    ASSERT_TRUE(table.writeText(file));
    file.close();
    const std::string expected =
        "id\tname\ttype\tmemType\tstoragePlace\tnumberOfItems\tminValue\tmaxValue\tconfigFlags\taccessControl"
        "\t[\t"
        "defaultValues\t]\r\n"
        "-7\tDBI_LONG\t0\t0\t0\t1\t-10.000000\t10.000000\t0\t[\t3.000000\t]\r\n"
        "-8\tDBI_FLOATS\t1\t1\t1\t2\t-5.000000\t5.000000\t0\t[\t1.500000\t-2.250000\t]\r\n"
        "-9\tDBI_TEXT\t3\t0\t0\t3\t0.000000\t10.000000\t0\t4294967295\t[abc]\t\r\n"
        "-10\tDBI_WIDE\t4\t0\t6\t3\t0.000000\t5.000000\t0\t[x\x80?]\t\r\n"
        "-329\tDBI_LOGIN_SE_PASSWD\t0\t0\t0\t1\t0.000000\t99999.000000\t0\t[\t********\t]\r\n";
    EXPECT_EQ(expected, get("DbTable.txt"));
}

TEST_F(DumpFolder, TheBinaryDumpStartsWithItsMarkAndCountAndCarriesNoSecret) {
    DataBaseTable table;
    dumpTable(table);
    ZEBDiskFile file(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("DbTable.bin"), FF_ST, false));
    ASSERT_TRUE(table.writeBinary(file, true));
    const std::string bytes = get("DbTable.bin");
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ("DBTB", bytes.substr(0, 4));
    EXPECT_EQ(std::string("\x01\0\0\0\x05\0\0\0", 8), bytes.substr(4, 8));
    const std::string row = bytes.substr(12, 4 + 2 + 8);
    EXPECT_EQ(std::string("\xF9\xFF\xFF\xFF\x08\0DBI_LONG", 14), row);
    double secret = 1234;
    EXPECT_EQ(std::string::npos, bytes.find(std::string(reinterpret_cast<const char*>(&secret), 8)));
    double plain = 3;
    EXPECT_NE(std::string::npos, bytes.find(std::string(reinterpret_cast<const char*>(&plain), 8)));
}

TEST(DataBaseTableRows, AClientNodeServesTheItemsOfItsOwnKindItself) {
    class DisplayClient : public zeb::test::NodeModuleInfo {
    public:
        DisplayClient() : NodeModuleInfo(1, 3) {}
        bool isDatabaseClient() const override { return true; }
    } display;
    // The table asks the node's installed module information for the own kind.
    ASSERT_TRUE(zeb::GlobalModuleInfo::instance().install(&display));
    DataBaseTable table;
    table.add(DataBaseTableItem(1, "APP_ITEM", DBT_LONG, 1, 0, 1, 0, 0, 1));
    table.add(DataBaseTableItem(2, "DISPLAY_ITEM", DBT_LONG, 1, 1, 1, 0, 0, 1));
    table.add(DataBaseTableItem(3, "KIND6_ITEM", DBT_LONG, 1, 6, 1, 0, 0, 1));
    struct Case {
        std::int32_t id;
        bool local;
        std::int32_t unit;
    };
    for (const Case& c : {Case{1, false, 5}, Case{2, true, 0}, Case{3, false, 5}, Case{77, false, 5}}) {
        const DataBaseIdent ident(c.id, 5, 0, &display, &table);
        EXPECT_EQ(c.local, ident.isLocal()) << c.id;
        EXPECT_EQ(c.unit, ident.unit()) << c.id;
    }
    zeb::GlobalModuleInfo::instance().uninstall(&display);
}
