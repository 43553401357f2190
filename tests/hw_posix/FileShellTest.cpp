#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ChecksumLine.h"
#include "Base/Hw/Posix/StdioFile.h"
#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "tests/support/TempFolder.h"

namespace {

class ShellFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        AssertHandler::instance().resetForTest();
    }
    void TearDown() override {
        // Read-only files and folders must not stop the clean-up.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    // A framework path: the folder and a backslash-separated name.
    std::string path(const std::string& name) const { return m_dir + "\\" + name; }
    std::string native(const std::string& name) const {
        std::string n = name;
        std::replace(n.begin(), n.end(), '\\', '/');
        return m_dir + "/" + n;
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(native(name), std::ios::binary);
        out << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(native(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> names(const std::vector<FshEntry>& entries) {
        std::vector<std::string> result;
        for (const auto& e : entries) {
            result.push_back(e.name);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    zeb::test::TempFolder m_temp{"zeb_fsh"};
    std::string m_dir = m_temp.path();
};

} // namespace

TEST_F(ShellFolder, OpenModes) {
    put("A.TXT", "old");
    // Mode 4 appends to an existing file.
    FSH_HANDLE h = fshOpenFile(path("A.TXT").c_str(), 4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(fshWriteFile(h, "+new", 4), 4);
    EXPECT_TRUE(fshCloseFile(h));
    EXPECT_EQ(get("A.TXT"), "old+new");
    // Mode 1 reads; the size is known.
    h = fshOpenFile(path("A.TXT").c_str(), 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(fshFileSize(h), 7);
    char buffer[16] = {};
    EXPECT_EQ(fshReadFile(h, buffer, 16), 7);
    EXPECT_EQ(fshReadFile(h, buffer, 16), 0);
    EXPECT_EQ(fshWriteFile(h, "x", 1), 0); // read only
    fshCloseFile(h);
    // Mode 2 empties; mode 6 as well; mode 8 creates.
    h = fshOpenFile(path("A.TXT").c_str(), 2);
    ASSERT_NE(h, nullptr);
    fshCloseFile(h);
    EXPECT_EQ(get("A.TXT"), "");
    h = fshOpenFile(path("NEW.BIN").c_str(), 8);
    ASSERT_NE(h, nullptr);
    fshCloseFile(h);
    EXPECT_TRUE(fshExists(path("NEW.BIN").c_str()));
    // Mode 1 of a missing file: null; mode 9 and 0 are reported.
    EXPECT_EQ(fshOpenFile(path("MISSING.TXT").c_str(), 1), nullptr);
    EXPECT_EQ(AssertHandler::instance().count(), 0);
    EXPECT_EQ(fshOpenFile(path("A.TXT").c_str(), 9), nullptr);
    EXPECT_EQ(fshOpenFile(path("A.TXT").c_str(), 0), nullptr);
    EXPECT_EQ(AssertHandler::instance().count(), 2);
    EXPECT_EQ(fshFileSize(nullptr), 0);
}

TEST_F(ShellFolder, NamesMatchIgnoringCase) {
    std::filesystem::create_directory(native("Logs"));
    put("Logs\\SysConf.txt", "config");
    // Upper-case framework names find the mixed-case file and folder.
    EXPECT_TRUE(fshExists(path("LOGS\\SYSCONF.TXT").c_str()));
    EXPECT_TRUE(fshIsDirectory(path("LOGS").c_str()));
    FSH_HANDLE h = fshOpenFile(path("LOGS\\SYSCONF.TXT").c_str(), 4);
    ASSERT_NE(h, nullptr);
    fshWriteFile(h, "!", 1);
    fshCloseFile(h);
    EXPECT_EQ(get("Logs\\SysConf.txt"), "config!");
    // A new file in an existing folder keeps the folder's spelling and its own name.
    h = fshOpenFile(path("LOGS\\NEW.TXT").c_str(), 2);
    ASSERT_NE(h, nullptr);
    fshCloseFile(h);
    EXPECT_TRUE(std::filesystem::exists(native("Logs/NEW.TXT")));
    EXPECT_EQ(fshNativePath(path("LOGS\\\\SYSCONF.TXT").c_str()), native("Logs/SysConf.txt"));
}

TEST_F(ShellFolder, ListingsWithWildcards) {
    std::filesystem::create_directory(native("LOGS"));
    std::filesystem::create_directory(native("LOGS\\OLD"));
    put("LOGS\\A.LOG", "1");
    put("LOGS\\b.log", "22");
    put("LOGS\\C.TXT", "333");
    put("LOGS\\README", "4444");
    put("LOGS\\.hidden", "x");
    std::vector<FshEntry> entries;

    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"LOGS\\*.LOG", {"A.LOG", "b.log"}},
        {"LOGS\\?.TXT", {"C.TXT"}},
        {"LOGS\\*.*", {".", "..", ".hidden", "A.LOG", "C.TXT", "OLD", "README", "b.log"}},
        {"LOGS\\readme", {"README"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(fshFindEntries(path(c.pattern).c_str(), entries)) << c.pattern;
        EXPECT_EQ(names(entries), c.expected) << c.pattern;
    }
    // Nothing matches: false and an empty list.
    EXPECT_FALSE(fshFindEntries(path("LOGS\\*.XYZ").c_str(), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(fshFindEntries(path("NOFOLDER\\*.*").c_str(), entries));

    // Attributes, sizes; hidden and directories flagged.
    fshFindEntries(path("LOGS\\*.*").c_str(), entries);
    for (const auto& e : entries) {
        if (e.name == "C.TXT") {
            EXPECT_EQ(e.size, 3);
            EXPECT_EQ(e.attributes, FSH_ATTR_ARCHIVE);
        } else if (e.name == "OLD") {
            EXPECT_EQ(e.attributes, FSH_ATTR_DIRECTORY);
        } else if (e.name == ".hidden") {
            EXPECT_NE(e.attributes & FSH_ATTR_HIDDEN, 0);
        }
    }

    // The counter is not reset: counting twice counts twice. Hidden files are outside mask 53.
    std::int32_t count = 0;
    EXPECT_TRUE(fshCountFiles(count, path("LOGS\\*.*").c_str(), 53));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(fshCountFiles(count, path("LOGS\\*.*").c_str(), 53));
    EXPECT_EQ(count, 8);
}

TEST_F(ShellFolder, FormatEntryWithDateAndTime) {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    FshEntry entry;
    entry.name = "A.TXT";
    entry.lastWrite = mktime(&local);
    std::string text;
    fshFormatFileEntry(entry, text, true, true);
    EXPECT_EQ(text, "A.TXT\t2024-03-05\t07:08:09");
    fshFormatFileEntry(entry, text, false, true);
    EXPECT_EQ(text, "A.TXT\t07:08:09");
    fshFormatFileEntry(entry, text, false, false);
    EXPECT_EQ(text, "A.TXT");
}

TEST_F(ShellFolder, FoldersAttributesAndRemoval) {
    EXPECT_TRUE(fshMakeDirectory(path("D").c_str()));
    EXPECT_TRUE(fshMakeDirectory(path("D").c_str())); // exists: true, no report
    EXPECT_EQ(AssertHandler::instance().count(), 0);
    EXPECT_TRUE(fshMakeDirectory(path("D\\E").c_str()));
    put("D\\E\\RO.TXT", "r");
    put("D\\F.TXT", "f");
    EXPECT_TRUE(fshSetAttributes(path("D\\E\\RO.TXT").c_str(), FSH_ATTR_READONLY));
    EXPECT_EQ(fshGetAttributes(path("D\\E\\RO.TXT").c_str()), FSH_ATTR_READONLY | FSH_ATTR_ARCHIVE);
    EXPECT_EQ(fshGetAttributes(path("NONE").c_str()), 0);

    // A read-only file is deleted.
    put("RO2.TXT", "r");
    fshSetAttributes(path("RO2.TXT").c_str(), FSH_ATTR_READONLY);
    EXPECT_TRUE(fshDeleteFile(path("RO2.TXT").c_str()));
    EXPECT_FALSE(fshExists(path("RO2.TXT").c_str()));

    // Not recursive on a full folder: reported, false. Recursive: everything goes.
    EXPECT_FALSE(fshRemoveDirectory(path("D").c_str(), false));
    EXPECT_EQ(AssertHandler::instance().count(), 1);
    EXPECT_TRUE(fshRemoveDirectory(path("D").c_str(), true));
    EXPECT_FALSE(fshExists(path("D").c_str()));

    // Rename refuses to overwrite.
    put("X.TXT", "x");
    put("Y.TXT", "y");
    EXPECT_FALSE(fshRenameFile(path("X.TXT").c_str(), path("Y.TXT").c_str()));
    EXPECT_TRUE(fshRenameFile(path("X.TXT").c_str(), path("Z.TXT").c_str()));
    EXPECT_EQ(get("Z.TXT"), "x");
}

TEST_F(ShellFolder, SizesAndTimes) {
    EXPECT_EQ(fshRoundUp(1, 4096), 4096);
    EXPECT_EQ(fshRoundUp(8192, 4096), 8192);
    EXPECT_EQ(fshRoundUp(5000, 4096), 8192);
    EXPECT_EQ(fshRoundUp(10, 0), 10); // unknown unit: unchanged, no division by zero
    EXPECT_EQ(fshClampSize(5'000'000'000LL), 0x7FFFFFFF);
    double mb = 0;
    EXPECT_TRUE(fshDiskSizeMB(m_dir.c_str(), mb));
    EXPECT_GT(mb, 0);
    EXPECT_TRUE(fshDiskFreeMB(m_dir.c_str(), mb));
    EXPECT_FALSE(fshDiskSizeMB(path("NONE\\DEEPER").c_str(), mb));
    EXPECT_GE(fshRoundToAllocationUnit(m_dir.c_str(), 1), 1);

    put("T.TXT", "t");
    FSH_HANDLE h = fshOpenFile(path("T.TXT").c_str(), 8);
    ASSERT_NE(h, nullptr);
    const std::time_t when = 1'000'000'000;
    EXPECT_TRUE(fshSetFileTimesRaw(h, nullptr, &when, &when));
    std::time_t accessed = 0;
    std::time_t written = 0;
    EXPECT_TRUE(fshGetFileTimesRaw(h, nullptr, &accessed, &written));
    EXPECT_EQ(accessed, when);
    EXPECT_EQ(written, when);
    // Local calendar times: 5 March 2024 07:08:09 goes in and comes back.
    CalendarTime local{};
    local.year = 2024;
    local.month = 3;
    local.day = 5;
    local.hour = 7;
    local.minute = 8;
    local.second = 9;
    EXPECT_TRUE(fshSetFileTimes(h, nullptr, nullptr, &local));
    CalendarTime back{};
    EXPECT_TRUE(fshGetFileTimes(h, nullptr, nullptr, &back));
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.day, 5);
    EXPECT_EQ(back.hour, 7);
    EXPECT_EQ(back.second, 9);
    EXPECT_EQ(back.milliseconds, 0);
    fshCloseFile(h);

    std::string label;
    EXPECT_TRUE(fshDiskLabel(4, label));
    EXPECT_EQ(label, "DataDisk");
    std::string serial;
    fshSerialNumberText(0, serial);
    EXPECT_EQ(serial, "01234567890123456789");
}

// ---- checksum lines -------------------------------------------------------------------

TEST_F(ShellFolder, ImageChecksumLine) {
    const std::string file = native("IMAGE.TXT");
    put("IMAGE.TXT", "A\r\nB\r\n");
    ASSERT_TRUE(zeb::hw::writeImageChecksum(file.c_str()));
    Crc32 crc(zeb::hw::kImageChecksumPolynomial);
    crc.update("A\r\nB\r\n", 6);
    char expected[64];
    std::snprintf(expected, sizeof expected, "A\r\nB\r\n;CHECKSUM      =     %lX\r\n",
                  static_cast<unsigned long>(crc.result()));
    EXPECT_EQ(get("IMAGE.TXT"), expected);
    EXPECT_TRUE(zeb::hw::verifyImageChecksum(file.c_str()));
    EXPECT_FALSE(zeb::hw::verifyConfigChecksum(file.c_str()));

    // Lines after the checksum line are not protected.
    put("IMAGE.TXT", std::string(expected) + "later\r\n");
    EXPECT_TRUE(zeb::hw::verifyImageChecksum(file.c_str()));
    // Any byte before it changed fails.
    std::string changed = expected;
    changed[0] = 'C';
    put("IMAGE.TXT", changed);
    EXPECT_FALSE(zeb::hw::verifyImageChecksum(file.c_str()));
}

TEST_F(ShellFolder, ConfigChecksumAndOlderImagePolynomial) {
    const std::string file = native("SYSCONF.TXT");
    put("SYSCONF.TXT", "NODE 1\r\nWORD CHECKSUM later\r\n");
    ASSERT_TRUE(zeb::hw::writeConfigChecksum(file.c_str()));
    EXPECT_TRUE(zeb::hw::verifyConfigChecksum(file.c_str()));
    EXPECT_FALSE(zeb::hw::verifyConfigChecksum(native("NONE.TXT").c_str()));

    // A stamp of the older image polynomial, written with a 0x prefix, is accepted.
    Crc32 old(zeb::hw::kOldImageChecksumPolynomial);
    old.update("X\r\n", 3);
    char text[64];
    std::snprintf(text, sizeof text, "X\r\n;CHECKSUM = 0x%lX\r\n", static_cast<unsigned long>(old.result()));
    put("OLD.TXT", text);
    EXPECT_TRUE(zeb::hw::verifyImageChecksum(native("OLD.TXT").c_str()));

    struct Case {
        const char* content;
        bool ok;
    } cases[] = {
        {"A\r\n", false},                    // no checksum line at all
        {"A\r\n; CHECKSUM word\r\n", false}, // a word that is no number parses as 0
    };
    for (const auto& c : cases) {
        put("CASE.TXT", c.content);
        EXPECT_EQ(zeb::hw::verifyImageChecksum(native("CASE.TXT").c_str()), c.ok) << c.content;
    }
}

TEST(ByteHashTest, TableAndHash) {
    const std::uint32_t* table = zeb::hw::byteHashTable();
    EXPECT_EQ(table[0], 0xF53E1837u);
    EXPECT_EQ(table[1], 0x5F14C86Bu);
    EXPECT_EQ(table[2], 0x9EE3964Cu);
    EXPECT_EQ(table[3], 0xFA796D53u);
    EXPECT_EQ(table[255], 0x45EF170Au);
    std::set<std::uint32_t> distinct(table, table + 256);
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(zeb::hw::hashBytes("", 0, 1234u), 1234u);
    const unsigned char one = 1;
    EXPECT_EQ(zeb::hw::hashBytes(&one, 1, 0), 0x5F14C86Bu * 3u);
}

TEST_F(ShellFolder, StdioFileTextModes) {
    const std::string file = native("S.TXT");
    zeb::hw::StdioFile out(file.c_str());
    EXPECT_FALSE(out.open(9));
    ASSERT_TRUE(out.open(2));
    EXPECT_FALSE(out.open(2)); // already open
    EXPECT_TRUE(out.print("ab", true));
    EXPECT_TRUE(out.putChar('c'));
    out.close();
    EXPECT_EQ(get("S.TXT"), "ab\r\nc");
    zeb::hw::StdioFile in(file.c_str());
    ASSERT_TRUE(in.open(1));
    char line[16];
    EXPECT_TRUE(in.getLine(line, sizeof line, false));
    EXPECT_STREQ(line, "ab");
    int ch = 0;
    EXPECT_TRUE(in.getChar(ch));
    EXPECT_EQ(ch, 'c');
    EXPECT_FALSE(in.getChar(ch));
}
