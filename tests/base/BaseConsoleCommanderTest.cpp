#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "tests/base/ConsoleNodeFixture.h"
#include "tests/base/ConsoleTestSupport.h"
#include "tests/support/AssertReportRecorder.h"

using zeb::test::ConsoleNode;
using zeb::test::readFile;
using zeb::test::setFileTime;

namespace {

void idleTask(void*) {}

// Thread ids and the clock vary from run to run, and the process table holds whatever else
// the test process made: only the test's own task is kept of the task list.
std::string normalised(std::string text) {
    std::string kept;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, std::regex("^ *[0-9]+: Name: ")) &&
            line.find("Name: ConsoleTestTask ") == std::string::npos) {
            continue;
        }
        kept += first ? "" : "\n";
        kept += std::regex_replace(line, std::regex("^ *[0-9]+: Name: ConsoleTestTask"),
                                   "<n>: Name: ConsoleTestTask");
        first = false;
    }
    if (!text.empty() && text.back() == '\n') {
        kept += "\n";
    }
    text = kept;
    text = std::regex_replace(text, std::regex("Id: 0X[0-9A-F]+, [0-9]+"), "Id: <id>");
    text = std::regex_replace(text, std::regex("Time: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}"), "Time: <now>");
    return text;
}

} // namespace

class BaseConsoleCommanderTest : public ConsoleNode {};

TEST_F(BaseConsoleCommanderTest, ScriptedSessionGivesTheGoldenTranscript) {
    put("a.txt", "alpha\r\n");
    put("b.log", "bravo bravo\r\n");
    setFileTime(disk() + "/a.txt", 2024, 3, 1);
    setFileTime(disk() + "/b.log", 2024, 3, 2);
    oshCreateProcess("ConsoleTestTask", &idleTask, 40, 0, nullptr);

    const std::string transcript = typeSession({
        "help",
        "????",
        "frobnicate 1 2",
        "storage",
        "storage XX_9",
        "dir *.*",
        "type a.txt",
        "<older>",
        "taskprio",
        "savemboxinfo",
        "dumpcrash",
        "getcrash",
        "getDbValue DBI_X *",
        "setdbvalue DBI_X 42 2",
        "getdbvalue DBI_X 2",
        "getDbValue DBI_X 99",
        "getDbValue #-900001",
        "setDbValue DBI_FLAG 5",
        "setDbValue DBI_TEXT ##abc",
        "setDbValue DBI_WTEXT #0x4E2D,0x6587",
        "setDbValue DBI_X",
        "setDbValue",
        "getDbValue",
        "setDbValue DBI_TEN 1 10",
        "getDbValue DBI_NONE",
    });
    if (const char* dump = std::getenv("ZEB_WRITE_CONSOLE_TRANSCRIPT"); dump != nullptr) {
        std::ofstream(dump, std::ios::binary) << normalised(transcript);
    }
    const std::string golden =
        readFile((std::filesystem::path(__FILE__).parent_path() / "data" / "ConsoleSession.golden").string());
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(normalised(transcript), golden);

    // The dumps went to SLOT1 (here the same folder as MAIN).
    const std::string tasks = get(disk() + "/TASKPRIO.TXT");
    EXPECT_TRUE(
        std::regex_search(tasks, std::regex("[0-9]+: Name:\tConsoleTestTask\tPriority:\t40\tId:\t0X")))
        << tasks;
    EXPECT_NE(tasks.find("\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(disk() + "/MBoxInfo.txt"));
}

TEST_F(BaseConsoleCommanderTest, PathsLeavingTheDiskFoldersAreRefused) {
    zeb::test::AssertReportRecorder asserts;
    put("a.txt", "alpha\r\n");
    std::filesystem::create_directories(disk() + "/sub");
    const std::string outside = m_temp.path() + "/outside.txt";
    put("../outside.txt", "secret\r\n");
    const struct {
        const char* line;
    } cases[] = {
        {"type MAIN\\..\\outside.txt"},
        {"type MAIN/../outside.txt"},
        {"type BO_1\\\\MAIN\\\\etc\\passwd"},
        {"dir MAIN\\..\\*.*"},
        {"del MAIN\\..\\outside.txt"},
        {"copy MAIN\\a.txt MAIN\\..\\copied.txt"},
        {"copy MAIN\\..\\outside.txt MAIN\\stolen.txt"},
        {"ren MAIN\\a.txt MAIN\\sub\\..\\..\\moved.txt"},
        {"mkdir SLOT1\\..\\made"},
        {"lcopy MAIN\\a.txt MAIN\\..\\lcopied.txt"},
        {"ldir MAIN\\..\\*.*"},
        {"lrmdir MAIN\\..\\disk"},
        {"lcopydir MAIN\\sub MAIN\\..\\subcopy"},
        {"exporttrace SLOT1\\..\\trace"},
        {"setreadonly MAIN\\..\\outside.txt"},
        {"dir *.* > MAIN\\..\\list.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = asserts.count();
        const std::string output = run(c.line);
        EXPECT_NE(output.find("ERROR: Path not allowed"), std::string::npos) << output;
        EXPECT_EQ(output.find("secret"), std::string::npos);
        EXPECT_GE(asserts.count(), before + 1);
    }
    // Nothing outside the disk folder was read, written, moved or removed.
    EXPECT_EQ(get(outside), "secret\r\n");
    EXPECT_EQ(std::filesystem::status(outside).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::owner_write);
    for (const char* name :
         {"copied.txt", "moved.txt", "made", "lcopied.txt", "subcopy", "trace.txt", "list.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(m_temp.path() + "/" + name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(disk() + "/a.txt"));
    EXPECT_TRUE(std::filesystem::exists(disk()));

    // The same commands inside the folder work.
    EXPECT_EQ(run("copy MAIN\\a.txt MAIN\\sub\\c.txt"), "");
    EXPECT_EQ(get(disk() + "/sub/c.txt"), "alpha\r\n");
    EXPECT_EQ(run("dir a.txt > \\\\MAIN\\list.txt"), "");
    EXPECT_EQ(get(disk() + "/list.txt").rfind("a.txt\t", 0), 0u);
    EXPECT_EQ(run("exporttrace SLOT1\\trace"), "");
    EXPECT_EQ(get(disk() + "/trace.txt"), "trace\n\r");
}

TEST_F(BaseConsoleCommanderTest, PathPartsModulesAndTwoPathRules) {
    put("a.txt", "alpha\r\n");
    expectAnswers({
        {"dir -HELP", "Syntax: command Module\\\\DiskPath\\FileName\nExample: dir BO_1\\\\MAIN\\Disp.rtb\n"},
        // Lower case is no help request but a file name: nothing listed.
        {"dir -help", ""},
        {"dir XX_9\\\\*.*", "Wrong module name\n"},
        {"type", "No file name\n"},
        {"del", "No file name\n"},
        {"mkdir", "No directory name\n"},
        {"rmdir \\\\MAIN\\", "No directory name\n"},
        // Disk names are case-sensitive: an unknown one selects the RAM disk.
        {"dir slot1\\nothing.txt", "No slot name or illegal slot name\n"},
        {"copy a.txt", "ERROR: Same name\n"},
        {"lcopy a.txt", "ERROR: Same name\n"},
        {"copy a.txt a.txt", "ERROR: Same name\n"},
        {"bcfile a.txt", "No target modules\n"},
        {"isreadonly a.txt", "isReadWrite\n"},
        {"setreadonly a.txt", ""},
        {"isreadonly a.txt", "isReadOnly\n"},
        {"setreadwrite a.txt", ""},
        {"isreadonly missing.txt", "ERROR\n"},
        {"copy a.txt \\\\MAIN\\b.txt", ""},
        {"type b.txt", "alpha\n"},
        {"ren b.txt c.txt", ""},
        {"type c.txt", "alpha\n"},
        {"setlabel main Rig", ""},
        {"getlabel MAIN", "Label = Rig\n"},
        {"getlabel disk9", "No slot name or illegal slot name\nLabel = NoDisk\n"},
        // Another module's disks need the CAN file transfer, which is not there yet.
        {"dir BO_2\\\\MAIN\\*.*", "Disk Not Available\n"},
        {"getfile BO_2\\\\MAIN\\a.txt", "Disk Not Available\n"},
        {"storage", ""},
        {"storage DI_2", ""},
        {"type a.txt", "Disk Not Available\n"},
        {"dir", "Disk Not Available\n"},
        {"storage BO_1", ""},
    });
    const std::string listing = run("dir c.txt");
    EXPECT_EQ(listing.rfind("c.txt", 0), 0u) << listing;
    EXPECT_EQ(m_console->currentModule(), ownHwUnitNo());
    EXPECT_FALSE(std::filesystem::exists(disk() + "/b.txt"));
}

TEST_F(BaseConsoleCommanderTest, SecretItemsAreNeverPrintedInTheClear) {
    EXPECT_EQ(run("getDbValue DBI_LOGIN_PASSWORD"), "Db value (DBI_LOGIN_PASSWORD) = ********\n");
    EXPECT_EQ(run("setDbValue DBI_LOGIN_PASSWORD s3cret"),
              "Old value (DBI_LOGIN_PASSWORD) = ********\nNew value (DBI_LOGIN_PASSWORD) = ********\n");
    bool ok = false;
    ZEBString stored;
    IZEBDataBase().getString(DataBaseIdent(zeb::test::kItemPassword, DataBaseIdent::kOwnUnit, 0), ok, stored);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(stored.text(), "s3cret");
    // The table dump masks the default too.
    run("savedbtable");
    const std::string table = get(disk() + "/" + hwUnitName(ownHwUnitNo()) + "/DbTable.txt");
    EXPECT_NE(table.find("DBI_X"), std::string::npos);
    EXPECT_EQ(table.find("hunter2"), std::string::npos);
}

TEST_F(BaseConsoleCommanderTest, LocalListingAndDiskFigures) {
    put("ro.txt", "12345");
    std::filesystem::permissions(disk() + "/ro.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const std::string listing = run("ldir ro.txt");
    EXPECT_TRUE(std::regex_match(listing, std::regex("0, r[a-z]*, 000000005, ro.txt \n"))) << listing;
    EXPECT_TRUE(std::regex_match(run("filesizemd 1"), std::regex("File Size On Main= [1-9][0-9]* \n")));
    EXPECT_TRUE(std::regex_match(run("maindisksize"), std::regex("Main Disk Size = [0-9.]+ \\(MB\\)\n")));
    EXPECT_EQ(run("datadisksize"), "Disk Not Available\n");
    EXPECT_EQ(run("gethandleinfo"), "freeHandles:350, freeObjects:350, freeTypes:32\n");
    EXPECT_EQ(run("setled 9 1 20"), "setled setType keyId allocHwUnit\nsetType: 0=off, 1=flash low, 2=flash "
                                    "medium, 3=flash high, 4=on\n");
    std::filesystem::permissions(disk() + "/ro.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(BaseConsoleCommanderTest, CrashTextCommandsAndAssertions) {
    zeb::test::AssertReportRecorder asserts;
    run("dumpcrash");
    run("clearcrash");
    EXPECT_EQ(run("getcrash"), "");
    run({"assert", "asserti 7", "asserts boom"});
    EXPECT_EQ(asserts.count(), 3);
    EXPECT_TRUE(asserts.contains("BaseConsoleCommander"));
    // Every known code answers the line, whatever the command found.
    EXPECT_TRUE(ConsoleCommander::executeCommand("showacl", false));
    EXPECT_TRUE(ConsoleCommander::executeCommand("dbload", false));
    EXPECT_FALSE(ConsoleCommander::executeCommand("nosuchcommand", false));
}

TEST_F(BaseConsoleCommanderTest, FileTimesAreSetOnlyWhereGiven) {
    put("a.txt", "alpha\r\n");
    setFileTime(disk() + "/a.txt", 2024, 3, 1);
    EXPECT_EQ(run("setfiletimee \\\\MAIN\\a.txt x y 2010-05-31T12:30:00"), "");
    const std::string times = run("getfiletimee \\\\MAIN\\a.txt");
    EXPECT_NE(times.find("Modified: 2010-05-31 12:30:00\n"), std::string::npos) << times;
    EXPECT_NE(times.find("Accessed: 2024-03-01 12:30:00\n"), std::string::npos) << times;
    EXPECT_EQ(run("getfiletimec missing.txt"), "Can't get file time\n");
    EXPECT_EQ(run("setfiletimec a.txt 2010-13-99Tgarbage"), "Can't set file time\n");
    EXPECT_EQ(run("getfiletimec"), "No file name\n");
}

TEST_F(BaseConsoleCommanderTest, FileTimesOfAnotherModuleGoThroughTheRemoteHandlers) {
    // No remote handler serves file times yet: each form answers with its failure text
    // instead of touching the own node's file of the same name.
    put("a.txt", "alpha\r\n");
    setFileTime(disk() + "/a.txt", 2024, 3, 1);
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"getfiletimec BO_2\\\\MAIN\\a.txt", "Can't get file time\n"},
        {"getfiletimee BO_2\\\\MAIN\\a.txt", "Can't get file time\n"},
        {"setfiletimec DI_1\\\\MAIN\\a.txt 2010-05-31T12:30:00", "Can't set file time\n"},
        {"setfiletimee DI_1\\\\MAIN\\a.txt 2010-05-31T12:30:00", "Can't set file time\n"},
        {"getfiletimee XX_9\\\\MAIN\\a.txt", "Can't get file time\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), c.answer) << c.line;
    }
    const std::string times = run("getfiletimee \\\\MAIN\\a.txt");
    EXPECT_NE(times.find("Modified: 2024-03-01"), std::string::npos) << times;
}
