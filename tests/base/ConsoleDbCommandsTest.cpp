#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/DataProxyBase.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "tests/base/ConsoleNodeFixture.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::test::kItemFour;
using zeb::test::kItemText;
using zeb::test::kItemWide;

constexpr std::int32_t kItemCount = -900060;
constexpr std::int32_t kItemWord = -900061;

// The node of the console tests, with the item the database timing works on.
class ConsoleDbCommandsTest : public zeb::test::ConsoleNode {
protected:
    void SetUp() override {
        DataBaseTable& table = DataBaseTable::instance();
        if (table.findRow(LDBI_CONSOLE_CMD_TEST_LONG) == nullptr) {
            table.add(DataBaseTableItem(LDBI_CONSOLE_CMD_TEST_LONG, "LDBI_CONSOLE_CMD_TEST_LONG", DBT_LONG, 1,
                                        0, 10, -2147483648.0, 0, 2147483647.0));
        }
        if (table.findRow(kItemCount) == nullptr) {
            table.add(DataBaseTableItem(kItemCount, "DBI_COUNT", DBT_DWORD, 1, 0, 1, 0, 0, 4294967295.0));
            table.add(DataBaseTableItem(kItemWord, "DBI_WORD", DBT_WORD, 1, 0, 1, 0, 0, 65535));
        }
        ConsoleNode::SetUp();
        dataproxy::resetForTest();
    }
    void TearDown() override {
        CanFtpAccess::installProxy(nullptr);
        dataproxy::resetForTest();
        ConsoleNode::TearDown();
    }

    static std::int32_t longAt(std::int32_t id, std::int32_t index) {
        return IZEBDataBase().getLong(DataBaseIdent(id, DataBaseIdent::kOwnUnit, index));
    }
};

// A file-transfer client that answers the database hand-shakes with a set result.
class LoadSaveClient : public LocalCanFtpClientProxy {
public:
    std::int32_t loadSave(std::int32_t request, std::int32_t targetNode,
                          const LoadSaveMail::Requester& descriptor, std::int32_t,
                          const ZEBFileInfo&) override {
        requests.push_back(request);
        target = targetNode;
        addressee = descriptor.process;
        return answer;
    }
    std::int32_t answer = 0;
    std::vector<std::int32_t> requests;
    std::int32_t target = -1;
    ProcessIdent addressee;
};

} // namespace

// The item commands as the operator meets them: ranges, names by id, bounds, type
// conversions, and the usage and error lines.
TEST_F(ConsoleDbCommandsTest, ItemCommandsFollowTheirTypesAndBounds) {
    struct Case {
        std::vector<std::string> lines;
        std::string output;
    };
    const Case cases[] = {
        {{"setDbValue DBI_X 11 1", "setDbValue DBI_X 12 3"},
         "Old value (DBI_X) = 0   [1]\nNew value (DBI_X) = 11   [1]\nOld value (DBI_X) = 0   [3]\n"
         "New value (DBI_X) = 12   [3]\n"},
        {{"getDbValue DBI_X *"},
         "Db value (DBI_X) = 0   [0]\nDb value (DBI_X) = 11   [1]\nDb value (DBI_X) = 0   [2]\n"
         "Db value (DBI_X) = 12   [3]\n"},
        {{"getDbValue #-900001 3"}, "Db value (#-900001) = 12   [3]\n"},
        {{"getDbValue DBI_X 99"},
         "Warning: Stated array index nr. out of bounds! Set to zero (0)\n"
         "Db value (DBI_X) = 0   [0]\n"},
        {{"getDbValue DBI_X"}, "Db value (DBI_X) = 0\n"},
        {{"setDbValue DBI_FLAG 5"}, "Old value (DBI_FLAG) = 0\nNew value (DBI_FLAG) = 1\n"},
        {{"setDbValue DBI_X 5000 2"}, "Old value (DBI_X) = 0   [2]\nNew value (DBI_X) = 1000   [2]\n"},
        {{"setDbValue DBI_TEXT ##abc"}, "Old value (DBI_TEXT) = abc\nNew value (DBI_TEXT) = #abc\n"},
        {{"setDbValue DBI_WTEXT #0x4E2D,0x6587"},
         "Old value (DBI_WTEXT) = wide\nNew value (DBI_WTEXT) = 4E2D,6587\n"},
        {{"setDbValue DBI_WTEXT #65,x,0102"},
         "Old value (DBI_WTEXT) = 4E2D,6587\nNew value (DBI_WTEXT) = AB\n"},
        {{"setDbValue DBI_TEN 5 10"},
         "Error: Stated array index nr. out of bounds!\nInfo: Number of array items on requested DbParam= "
         "10\n"},
        {{"setDbValue DBI_X"}, "Error: To few arguments (2'nd parameter (value) is missing)\n"},
        {{"setDbValue"}, "Usage: SETDBVALUE DataBaseIdName NewValue [index]\n"},
        {{"setDbValue NO_SUCH_ITEM 1"}, "Error: Db Item (NO_SUCH_ITEM) Not found\n"},
        {{"getDbValue NO_SUCH_ITEM"}, "Error: Db Item (NO_SUCH_ITEM) Not found\n"},
        {{"getDbValue"}, "Usage: GETDBVALUE DataBaseIdName [index]\n"},
        // An id that no row has prints nothing.
        {{"getDbValue #-12345"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        EXPECT_EQ(run(c.lines), c.output);
    }
    EXPECT_EQ(longAt(kItemFour, 2), 1000);
    EXPECT_EQ(longAt(zeb::test::kItemTen, 5), 7); // the refused write changed nothing
    bool ok = false;
    ZEBString text;
    IZEBDataBase().getString(DataBaseIdent(kItemText, DataBaseIdent::kOwnUnit, 0), ok, text);
    EXPECT_STREQ(text.text(), "#abc");
    ZEBStringUC wide;
    IZEBDataBase().getWideString(DataBaseIdent(kItemWide, DataBaseIdent::kOwnUnit, 0), ok, wide);
    EXPECT_EQ(wide.length(), 2);
}

// Values are read as 32-bit longs whatever the width of the C library's long: numbers
// beyond the range stop at its limits rather than wrapping into another value.
TEST_F(ConsoleDbCommandsTest, NumbersBeyondThirtyTwoBitsStopAtTheLimits) {
    struct Case {
        const char* line;
        const char* newValue;
    };
    const Case cases[] = {
        {"setDbValue LDBI_CONSOLE_CMD_TEST_LONG 3000000000 1",
         "New value (LDBI_CONSOLE_CMD_TEST_LONG) = 2147483647   [1]"},
        {"setDbValue LDBI_CONSOLE_CMD_TEST_LONG -3000000000 1",
         "New value (LDBI_CONSOLE_CMD_TEST_LONG) = -2147483648   [1]"},
        {"setDbValue LDBI_CONSOLE_CMD_TEST_LONG -17 1", "New value (LDBI_CONSOLE_CMD_TEST_LONG) = -17   [1]"},
        {"setDbValue DBI_COUNT 5000000000", "New value (DBI_COUNT) = 4294967295"},
        {"setDbValue DBI_COUNT 4000000000", "New value (DBI_COUNT) = 4000000000"},
        {"setDbValue DBI_COUNT -1", "New value (DBI_COUNT) = 4294967295"},
        {"setDbValue DBI_COUNT x", "New value (DBI_COUNT) = 0"},
        {"setDbValue DBI_WORD 70000", "New value (DBI_WORD) = 4464"},
        {"setDbValue DBI_WORD 5000000000", "New value (DBI_WORD) = 65535"},
        // An index far beyond the range is out of bounds, not wrapped onto a valid one.
        {"setDbValue LDBI_CONSOLE_CMD_TEST_LONG 1 4294967297",
         "Error: Stated array index nr. out of bounds!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string output = run(c.line);
        EXPECT_NE(output.find(std::string(c.newValue) + "\n"), std::string::npos) << output;
    }
}

// Header texts go through the database proxy; indexes outside 1..5 are reported there and
// change nothing.
TEST_F(ConsoleDbCommandsTest, HeaderTextsAreSetAndShown) {
    zeb::test::AssertReportRecorder asserts;
    EXPECT_EQ(run(std::vector<std::string>{"setdbhead 2 Rig17", "getdbhead 2"}), "Rig17\n");
    EXPECT_EQ(run("getdbhead 1"), "\n");
    DataProxyOrder order;
    ASSERT_TRUE(dataproxy::popOrder(order)); // passed on to the other nodes
    EXPECT_EQ(order.action, 2);
    EXPECT_EQ(asserts.count(), 0);
    for (const char* line : {"setdbhead 0 x", "setdbhead 6 x"}) {
        run(line);
    }
    EXPECT_EQ(asserts.count(), 2);
    EXPECT_FALSE(dataproxy::popOrder(order));
    EXPECT_EQ(run("getdbhead 6"), "\n");
    EXPECT_EQ(asserts.count(), 3);
    EXPECT_EQ(run("getdbhead 2"), "Rig17\n");
}

// Load and save are the client's hand-shakes 3 and 4 with the database process of the own
// module; its answer is shown. Without a transfer the answer is an error.
TEST_F(ConsoleDbCommandsTest, LoadAndSaveShowTheClientsAnswer) {
    zeb::test::AssertReportRecorder asserts; // no database process in this test node
    EXPECT_EQ(run("dbload"), "DB Load : ERROR\n");
    EXPECT_EQ(run("dbsave"), "DB Save : ERROR\n");

    LoadSaveClient client;
    CanFtpAccess::installProxy(&client);
    struct Case {
        const char* line;
        std::int32_t answer;
        const char* output;
    };
    for (const Case& c :
         {Case{"dbload", 0, "DB Load : OK\n"}, Case{"dbload", 2, "DB Load : CAN'T OPEN FILE\n"},
          Case{"dbload", 7, "DB Load : ERROR\n"}, Case{"dbsave", 0, "DB Save : OK\n"},
          Case{"dbsave", 2, "DB Save : CAN'T OPEN FILE\n"}}) {
        SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.answer));
        client.answer = c.answer;
        EXPECT_EQ(run(c.line), c.output);
    }
    EXPECT_EQ(client.requests, (std::vector<std::int32_t>{3, 3, 3, 4, 4}));
    EXPECT_EQ(client.target, ownHwUnitNo());
    EXPECT_EQ(client.addressee, DbProcess::processIdent());
}

// The timing prints its four lines, and both ways leave the item as the loops wrote it.
TEST_F(ConsoleDbCommandsTest, PerformanceTestPrintsItsFourTimings) {
    const std::string output = run("dbperftest");
    const std::regex expected("Time=[0-9]{7,}\\[us\\], Set/Get single db var, old command\n"
                              "Time=[0-9]{7,}\\[us\\], Set/Get single db var, DataBaseVariable\n"
                              "Time=[0-9]{7,}\\[us\\], Set/Get vector db var, old command\n"
                              "Time=[0-9]{7,}\\[us\\], Set/Get vector db var, DataBaseVariable\n");
    EXPECT_TRUE(std::regex_match(output, expected)) << output;
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(longAt(LDBI_CONSOLE_CMD_TEST_LONG, i), 9999) << i;
    }
}
