#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/XMLDocument.h"
#include "Base/ZEBBasic/Source/XMLSpecializedElement.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFileUC.h"
#include "Base/ZEBGeneral/Source/ZEBFileFactory.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/ZEBRamFile.h"
#include "Base/ZEBGeneral/Source/file/FileInfoStrings.h"
#include "Base/ZEBGeneral/Source/file/GlobalFileInfoStringsProvider.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs each test in a fresh temporary folder that stands for the node's disks (the disk
// folders of the node are relative to the working folder until the shell is set up).
class DiskFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        AssertHandler::instance().resetForTest();
        IDisk().setWriteProtection(false);
    }
    void TearDown() override {
        IDisk().setWriteProtection(true);
        std::filesystem::current_path(m_previous);
    }
    int asserts() const { return AssertHandler::instance().count(); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_dir + "/" + name, std::ios::binary);
        out << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static ZEBFileInfo disk(const char* name, ZEBFileFormat format = FF_ST) {
        return ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name), format, false);
    }

    zeb::test::TempFolder m_temp{"zeb_disk"};
    std::string m_dir = m_temp.path();
    std::filesystem::path m_previous;
};

} // namespace

TEST(FileInfoTest, NameParts) {
    ZEBFileInfo info(FT_DISK, DP_MAIN, ZEBString("logs\\2024\\a.txt"), FF_ST, true);
    ZEBString out;
    EXPECT_STREQ(info.name().text(), "LOGS\\2024\\A.TXT");
    ASSERT_TRUE(info.baseName(out));
    EXPECT_STREQ(out.text(), "A.TXT");
    ASSERT_TRUE(info.directory(out));
    EXPECT_STREQ(out.text(), "LOGS\\2024");
    ASSERT_TRUE(info.extension(out));
    EXPECT_STREQ(out.text(), "TXT");
    ASSERT_TRUE(info.stem(out, false));
    EXPECT_STREQ(out.text(), "A");

    ZEBFileInfo plain(FT_DISK, DP_MAIN, ZEBString("A"), FF_ST, false);
    EXPECT_FALSE(plain.extension(out));
    EXPECT_FALSE(plain.directory(out));
    plain.setExtension("BAK");
    EXPECT_STREQ(plain.name().text(), "A.BAK");
    plain.setName(ZEBString("A.TXT"), false);
    plain.setExtension("BAK");
    EXPECT_STREQ(plain.name().text(), "A.BAK");

    ZEBFileData data;
    data.m_attributes = ZEBFileData::kReadOnly | ZEBFileData::kArchive;
    EXPECT_STREQ(data.attributeText(), "ra");
}

TEST(FileInfoTest, TextFormKeepsFoldersAndRefusesBadParts) {
    ZEBFileInfo info(FT_DISK, DP_DATA, ZEBString("LOGS\\2024\\A.TXT"), FF_U8, false);
    ZEBString text;
    info.textForm(text, true);
    EXPECT_STREQ(text.text(), "DT/DD/U8/LOGS/2024/A.TXT");

    // Reading keeps every folder of the name, not just the first.
    ZEBFileInfo back;
    back.textForm(text, false);
    EXPECT_STREQ(back.name().text(), "LOGS\\2024\\A.TXT");
    EXPECT_EQ(back.diskPath(), DP_DATA);
    EXPECT_EQ(back.format(), FF_U8);
    ZEBString plain("RT/NoD/UC/B.TXT");
    back.textForm(plain, false);
    EXPECT_STREQ(back.name().text(), "B.TXT");
    EXPECT_EQ(back.medium(), FT_RAM);

    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"!DT/MD/ST/A", "type not found"},      {"DT", "path not found"},
                 {"DT/MD", "format not found"},          {"DT/MD/ST", "name not found"},
                 {"XX/MD/ST/A", "wrong file type name"}, {"DT/md/ST/A", "wrong disk path name"}};
    for (const auto& c : cases) {
        ZEBString source(c.text);
        try {
            back.textForm(source, false);
            ADD_FAILURE() << c.text;
        } catch (const zeb::assert::AssertTrueFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.expected), std::string::npos)
                << c.text << ": " << failure.what();
        }
    }

    zeb::file::FileInfoStrings names;
    EXPECT_STREQ(names.diskPathName(DP_DATA).text(), "DD");
    EXPECT_EQ(names.diskPathFromName("MD"), DP_MAIN);
    EXPECT_THROW(names.fileFormatName(static_cast<ZEBFileFormat>(7)), zeb::assert::AssertTrueFailure);
}

TEST_F(DiskFolder, FullPathTrimAndRefusedNames) {
    ZEBString path;
    ASSERT_TRUE(disk("").fullPath(path, true));
    EXPECT_EQ(path.length() > 0, true);
    EXPECT_NE(path.text()[path.length() - 1], '\\');

    const char* refused[] = {"..\\OUTSIDE.TXT", "LOGS\\..\\..\\OUTSIDE.TXT", "\\etc\\passwd", "/etc/passwd",
                             "C:\\OUTSIDE.TXT"};
    for (const char* name : refused) {
        const int before = asserts();
        ZEBFileInfo info = disk(name);
        EXPECT_FALSE(info.fullPath(path, false)) << name;
        EXPECT_TRUE(path.isEmpty()) << name;
        EXPECT_GT(asserts(), before) << name;
        // Neither a file object nor the disk handler reaches outside.
        ZEBDiskFile file(info);
        EXPECT_FALSE(file.open(FM_WRITE_TEXT)) << name;
        IDisk handler;
        EXPECT_FALSE(handler.exists(info)) << name;
        EXPECT_FALSE(handler.remove(info)) << name;
        EXPECT_FALSE(handler.createDirectory(info, true)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_dir).parent_path() / "OUTSIDE.TXT"));
}

TEST_F(DiskFolder, DiskFileModesAndLines) {
    ZEBDiskFile file(disk("A.TXT"));
    // Modes that no file class accepts.
    for (int mode : {3, 7, 0, 9}) {
        EXPECT_FALSE(file.open(mode)) << mode;
    }
    EXPECT_EQ(asserts(), 4);
    EXPECT_FALSE(file.open(FM_READ_TEXT)); // missing
    ASSERT_TRUE(file.open(FM_WRITE_TEXT));
    EXPECT_FALSE(file.open(FM_WRITE_TEXT)); // already open
    EXPECT_TRUE(file.writeText("first", true));
    EXPECT_TRUE(file.writeLine(ZEBString("second"), false));
    EXPECT_EQ(file.writeBlock("x", 1, 1), 0); // needs a binary write mode
    file.close();
    EXPECT_EQ(get("A.TXT"), "first\r\nsecond");

    ASSERT_TRUE(file.open(FM_APPEND_TEXT));
    file.writeText("", true);
    file.writeText("third", true);
    file.close();
    EXPECT_EQ(get("A.TXT"), "first\r\nsecond\r\nthird\r\n");

    ASSERT_TRUE(file.open(FM_READ_TEXT));
    ZEBString line;
    EXPECT_TRUE(file.readLine(line, false));
    EXPECT_STREQ(line.text(), "first");
    EXPECT_TRUE(file.readLine(line, true));
    EXPECT_STREQ(line.text(), "second\n");
    EXPECT_TRUE(file.readLine(line, false));
    EXPECT_STREQ(line.text(), "third");
    EXPECT_FALSE(file.readLine(line, false));
    EXPECT_FALSE(file.writeText("no", true)); // read mode
    file.close();
    EXPECT_EQ(file.size(), 22);

    // The main disk refuses writes while it is write-protected.
    IDisk handler;
    handler.setWriteProtection(true);
    EXPECT_FALSE(handler.isDiskWritable(DP_MAIN));
    EXPECT_FALSE(file.open(FM_APPEND_TEXT));
    EXPECT_TRUE(file.open(FM_READ_TEXT));
    file.close();
    handler.setWriteProtection(false);
    EXPECT_TRUE(handler.isDiskWritable(DP_MAIN));
}

TEST_F(DiskFolder, UpperCaseNamesFindMixedCaseFiles) {
    std::filesystem::create_directory(m_dir + "/Config");
    put("Config/SysConf.txt", "NODE 1\nNODE 2\n");
    ZEBDiskFile file(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("config\\sysconf.txt"), FF_ST, true));
    ASSERT_TRUE(file.open(FM_READ_TEXT));
    ZEBString line;
    EXPECT_TRUE(file.readLine(line, false));
    EXPECT_STREQ(line.text(), "NODE 1");
    file.close();
    EXPECT_TRUE(IDisk().exists(disk("CONFIG\\SYSCONF.TXT")));
}

TEST_F(DiskFolder, BinaryChecksumAndGzipTwin) {
    std::string content;
    for (int i = 0; i < 3000; ++i) {
        content += static_cast<char>(i * 31);
    }
    ZEBDiskFile file(disk("DATA.BIN"));
    ASSERT_TRUE(file.open(FM_WRITE_BINARY));
    EXPECT_EQ(file.writeBlock(content.data(), 1, static_cast<int>(content.size())), 3000);
    file.close();
    EXPECT_EQ(get("DATA.BIN"), content);
    EXPECT_EQ(file.checksum(), Crc32::of(content.data(), content.size()));
    FileCheck check;
    file.check(check);
    EXPECT_EQ(check.size, 3000);
    EXPECT_EQ(check.checksum, file.checksum());

    ASSERT_TRUE(file.archive());
    const std::string packed = get("DATA.BIN.gz");
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    std::filesystem::remove(m_dir + "/DATA.BIN");
    ASSERT_TRUE(file.restoreFromArchive());
    EXPECT_EQ(get("DATA.BIN"), content);

    ZEBDiskFile empty(disk("EMPTY.BIN"));
    ASSERT_TRUE(empty.open(FM_WRITE_BINARY));
    empty.close();
    EXPECT_EQ(empty.checksum(), 0u);
    ZEBDiskFile missing(disk("MISSING.BIN"));
    EXPECT_EQ(missing.checksum(), 0u);
}

TEST_F(DiskFolder, LogDiskFileStartsEmpty) {
    put("LOG.TXT", "stale\r\n");
    ZEBLogDiskFile log(disk("LOG.TXT"));
    EXPECT_TRUE(log.writeText("one", true));
    EXPECT_TRUE(log.writeText("two", true));
    EXPECT_TRUE(log.writeLine(ZEBString("three"), true));
    EXPECT_EQ(get("LOG.TXT"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(DiskFolder, DiskHandlerFoldersAndSizes) {
    IDisk handler;
    ASSERT_TRUE(handler.createDirectory(disk("A\\B\\C"), true));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/A/B/C"));
    EXPECT_TRUE(handler.isDirectory(disk("A\\B")));
    put("A/SMALL.LOG", std::string(10, 's'));
    put("A/BIG.LOG", std::string(5000, 'b'));
    put("A/B/C/DEEP.TXT", "d");
    std::int32_t bytes = 0;
    std::int32_t allocated = 0;
    ASSERT_TRUE(handler.totalSize(disk("A"), bytes, allocated, false));
    EXPECT_EQ(bytes, 5010);
    std::int32_t unit = 0;
    handler.allocatedSize(disk("A"), 1, unit);
    ASSERT_GT(unit, 0);
    std::int32_t expected = 0;
    for (int size : {10, 5000}) {
        expected += (size + unit - 1) / unit * unit;
    }
    EXPECT_EQ(allocated, expected);
    ASSERT_TRUE(handler.totalSize(disk("A"), bytes, allocated, true));
    EXPECT_EQ(bytes, 5011);

    std::int32_t count = 0;
    EXPECT_TRUE(handler.countFiles(count, disk("A"), ZEBString("*.LOG")));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(handler.countFiles(count, disk("A"), ZEBString("*.*")));
    EXPECT_EQ(count, 3);

    ZEBList<ZEBString> names;
    ASSERT_TRUE(handler.listNames(disk("A\\*.LOG"), names, false, false, true));
    std::string joined;
    for (const auto& name : names) {
        joined += std::string(name.text()) + ";";
    }
    EXPECT_EQ(joined, "BIG.LOG;SMALL.LOG;");

    EXPECT_TRUE(handler.setReadOnly(disk("A\\SMALL.LOG"), true));
    EXPECT_TRUE(handler.isReadOnly(disk("A\\SMALL.LOG")));
    EXPECT_TRUE(handler.rename(disk("A\\BIG.LOG"), disk("A\\HUGE.LOG")));
    EXPECT_TRUE(handler.removeDirectory(disk("A"), true, true));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/A"));
}

TEST(RamFileTest, NamesAndModeChecks) {
    AssertHandler::instance().resetForTest();
    EXPECT_STREQ(ZEBRamFile("log").name().text(), "LOG.");
    EXPECT_STREQ(ZEBRamFile("a.txt").name().text(), "A.TXT");

    ZEBRamFile file("modes.txt");
    EXPECT_FALSE(file.open(FM_READ_WRITE_TEXT));
    ASSERT_TRUE(file.open(FM_WRITE_TEXT));
    file.setName("other"); // refused while open
    EXPECT_STREQ(file.name().text(), "MODES.TXT");
    ZEBString line;
    EXPECT_FALSE(file.readLine(line, false));
    EXPECT_EQ(file.writeBlock("x", 1, 1), 0);
    EXPECT_TRUE(file.writeText("hello", true));
    file.close();
    EXPECT_EQ(file.size(), 7);
    ASSERT_TRUE(file.open(FM_READ_TEXT));
    EXPECT_TRUE(file.readLine(line, false));
    EXPECT_STREQ(line.text(), "hello");
    file.close();
    EXPECT_EQ(file.checksum(), Crc32::of("hello\r\n", 7));
    EXPECT_TRUE(file.remove());
    EXPECT_EQ(file.checksum(), 0u);

    ZEBFileFactory factory;
    EXPECT_NE(dynamic_cast<ZEBRamFileUC*>(
                  factory.createFile(ZEBFileInfo(FT_RAM, DP_NONE, ZEBString("x"), FF_UC, false)).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ZEBDiskFileUC*>(
                  factory.createFile(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("x"), FF_UC, false)).get()),
              nullptr);
    auto plain = factory.createFile(ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("x"), FF_U8, false));
    EXPECT_EQ(dynamic_cast<ZEBDiskFileUC*>(plain.get()), nullptr);
}

// ---- wide text encoding ----------------------------------------------------------------

TEST_F(DiskFolder, ByteOrderMarks) {
    struct Case {
        std::string bytes;
        ZEBFileFormat format;
        std::u16string chars;
    } cases[] = {
        {std::string("\xFF\xFE\x41\x00", 4), FF_UC, u"A"},
        {std::string("\x41\x00", 2), FF_U8, std::u16string(u"A\0", 2)},
        {"\xEF\xBB\xBF"
         "ab",
         FF_U8, u"ab"},
        {"abc", FF_U8, u"abc"},
        {"x\xF0\x9F\x98\x80y", FF_U8, u"xy"}, // four-byte sequence skipped whole
        {"\xC3\xA9\xE2\x82\xAC", FF_U8, u"\u00E9\u20AC"},
        {std::string("\xFF\xFE\xFF\xFE\x42\x00", 6), FF_UC, u"B"}, // a mark inside the text is skipped
    };
    for (const auto& c : cases) {
        put("W.TXT", c.bytes);
        ZEBDiskFileUC file(disk("W.TXT", FF_UC));
        ASSERT_TRUE(file.open(FM_READ_TEXT));
        EXPECT_EQ(file.info().format(), c.format) << c.bytes;
        std::u16string read;
        int ch = 0;
        while (file.readChar(ch)) {
            read.push_back(static_cast<char16_t>(ch));
        }
        EXPECT_EQ(read, c.chars) << c.bytes;
        file.close();
    }
}

TEST_F(DiskFolder, WideWritingAndAppending) {
    // Writing UTF-16 puts the mark first; appending to it keeps UTF-16 without a new mark.
    ZEBDiskFileUC wide(disk("U16.TXT", FF_UC));
    ASSERT_TRUE(wide.open(FM_WRITE_TEXT));
    EXPECT_TRUE(wide.writeText(u"A\u20AC", true));
    wide.close();
    EXPECT_EQ(get("U16.TXT"), std::string("\xFF\xFE"
                                          "A\x00\xAC\x20\r\x00\n\x00",
                                          10));
    ZEBDiskFileUC again(disk("U16.TXT", FF_U8));
    ASSERT_TRUE(again.open(FM_APPEND_TEXT));
    EXPECT_EQ(again.info().format(), FF_UC);
    again.writeChar('B');
    again.close();
    EXPECT_EQ(get("U16.TXT"), std::string("\xFF\xFE"
                                          "A\x00\xAC\x20\r\x00\n\x00"
                                          "B\x00",
                                          12));

    // An existing UTF-8 file stays UTF-8 and gets no mark.
    put("U8.TXT", "old\r\n");
    ZEBDiskFileUC utf8(disk("U8.TXT", FF_UC));
    ASSERT_TRUE(utf8.open(FM_APPEND_TEXT));
    EXPECT_EQ(utf8.info().format(), FF_U8);
    EXPECT_TRUE(utf8.writeText(u"\u00E9", true));
    utf8.close();
    EXPECT_EQ(get("U8.TXT"), "old\r\n\xC3\xA9\r\n");

    // Appending to a new file in UTF-16 writes the mark first.
    ZEBDiskFileUC fresh(disk("NEW.TXT", FF_UC));
    ASSERT_TRUE(fresh.open(FM_APPEND_TEXT));
    fresh.writeChar('x');
    fresh.close();
    EXPECT_EQ(get("NEW.TXT"), std::string("\xFF\xFEx\x00", 4));
}

TEST_F(DiskFolder, WideLines) {
    put("L.TXT", "ab\r\ncd");
    ZEBDiskFileUC file(disk("L.TXT"));
    ASSERT_TRUE(file.open(FM_READ_TEXT));
    char16_t small[2];
    EXPECT_FALSE(file.readLine(small, 2, true));
    EXPECT_EQ(small[0], 0);
    ZEBStringUC line;
    EXPECT_TRUE(file.readLine(line, false));
    EXPECT_TRUE(line == ZEBStringUC(u"ab"));
    EXPECT_TRUE(file.readLine(line, true));
    EXPECT_TRUE(line == ZEBStringUC(u"cd\n"));
    EXPECT_FALSE(file.readLine(line, false));
    file.close();

    put("L.TXT", "ab\r\n");
    ASSERT_TRUE(file.open(FM_READ_TEXT));
    char16_t buffer[8];
    EXPECT_TRUE(file.readLine(buffer, 8, true));
    EXPECT_EQ(std::u16string(buffer), u"ab\n");
    file.close();

    // The RAM disk twin behaves the same.
    ZEBRamFileUC ram("wide.txt", FF_UC);
    ASSERT_TRUE(ram.open(FM_WRITE_TEXT));
    ram.writeText(u"\u00C4x", true);
    ram.close();
    ASSERT_TRUE(ram.open(FM_READ_TEXT));
    EXPECT_TRUE(ram.readLine(line, false));
    EXPECT_TRUE(line == ZEBStringUC(u"\u00C4x"));
    ram.close();
    ram.remove();
}

TEST_F(DiskFolder, RecursiveListingsAndCopies) {
    IDisk handler;
    ASSERT_TRUE(handler.createDirectory(disk("LOGS\\OLD"), true));
    put("X.LOG", "x");
    put("LOGS/Y.LOG", "yy");
    put("LOGS/OLD/Z.LOG", "zzz");
    put("LOGS/NOTE.TXT", "n");

    ZEBList<ZEBFileInfo> folders;
    ASSERT_TRUE(handler.listDirectories(disk("LOGS"), folders));
    std::string joined;
    for (const auto& f : folders) {
        joined += std::string(f.name().text()) + ";";
    }
    EXPECT_EQ(joined, "LOGS;LOGS\\OLD;");
    EXPECT_FALSE(handler.listDirectories(disk("X.LOG"), folders));
    EXPECT_EQ(folders.count(), 0);

    // Root entries keep their bare names; entries below carry their folder.
    ZEBList<ZEBString> names;
    ASSERT_TRUE(handler.listNamesRecursive(disk("*.LOG"), names, false, false, true));
    joined.clear();
    for (const auto& n : names) {
        joined += std::string(n.text()) + ";";
    }
    EXPECT_EQ(joined, "LOGS\\OLD\\Z.LOG;LOGS\\Y.LOG;X.LOG;");
    ZEBList<ZEBFileData> data;
    ASSERT_TRUE(handler.listFileDataRecursive(disk("*.LOG"), data));
    EXPECT_EQ(data.count(), 3);

    ASSERT_TRUE(handler.copyDirectory(disk("LOGS"), disk("COPY")));
    EXPECT_EQ(get("COPY/OLD/Z.LOG"), "zzz");
    EXPECT_EQ(get("COPY/NOTE.TXT"), "n");
    // Into itself or below itself: refused at once instead of copying its own copies.
    EXPECT_FALSE(handler.copyDirectory(disk("LOGS"), disk("LOGS")));
    EXPECT_FALSE(handler.copyDirectory(disk("LOGS"), disk("logs\\OLD\\DEEPER")));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/LOGS/OLD/DEEPER"));

    ASSERT_TRUE(handler.setReadOnlyTree(disk("COPY"), true, true));
    EXPECT_TRUE(handler.isReadOnly(disk("COPY\\OLD\\Z.LOG")));
    ASSERT_TRUE(handler.setReadOnlyTree(disk("COPY"), false, false));
    EXPECT_FALSE(handler.isReadOnly(disk("COPY\\NOTE.TXT")));
    EXPECT_TRUE(handler.isReadOnly(disk("COPY\\OLD\\Z.LOG")));

    EXPECT_EQ(handler.formatDrive('c', nullptr), -1);
    EXPECT_EQ(handler.formatDrive('1', nullptr), -1);
    EXPECT_EQ(handler.formatDrive('d', nullptr), 2);
}

TEST(FileInfoTest, StringsProviderTakesOneSetBeforeFirstUse) {
    zeb::file::GlobalFileInfoStringsProvider provider;
    zeb::file::DefaultFileInfoStrings own;
    provider.setStrings(&own);
    EXPECT_EQ(provider.strings(), &own);
    EXPECT_THROW(provider.setStrings(&own), zeb::assert::AssertNullFailure);

    zeb::file::GlobalFileInfoStringsProvider fresh;
    ASSERT_NE(fresh.strings(), nullptr); // the default set, made on first use
    EXPECT_THROW(fresh.setStrings(&own), zeb::assert::AssertNullFailure);
}

TEST_F(DiskFolder, XmlDocumentThroughDiskAndRamFiles) {
    std::int32_t count = 5;
    ZEBString name("a&b");
    XMLElement root("Root", true);
    XMLStringElement nameElement("Name", &name, false);
    XMLLongElement countElement("Count", &count, false);
    root.addChild(&nameElement);
    root.addChild(&countElement);
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<!-- Generated by the KVT System Varnholt Drilltech -->\r\n"
                                 "<Root>\r\n\t<Name>a&amp;b</Name>\r\n\t<Count>5</Count>\r\n</Root>\r\n";
    ZEBDiskFile file(disk("DOC.XML"));
    ASSERT_TRUE(file.open(FM_WRITE_TEXT));
    ASSERT_TRUE(XMLDocument(&root, true).write(file));
    file.close();
    EXPECT_EQ(get("DOC.XML"), expected);

    ZEBRamFile ram("doc.xml");
    ASSERT_TRUE(ram.open(FM_WRITE_TEXT));
    XMLDocument(&root, true).write(ram);
    ram.close();
    count = 0;
    name = "";
    ASSERT_TRUE(ram.open(FM_READ_TEXT));
    ASSERT_TRUE(XMLDocument(&root, true).read(ram));
    ram.close();
    ram.remove();
    EXPECT_EQ(count, 5);
    EXPECT_STREQ(name.text(), "a&b");
}
