#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Base/Source/DualFileHandler.h"
#include "Base/Base/Source/IMailDataExtract.h"
#include "Base/ZEBGeneral/Source/StorageMail.h"
#include "Base/ZEBGeneral/Source/StringMail.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBGeneral/Source/RamDisk.h"

namespace {
std::vector<std::string> linesOf(ZEBRamFile file) {
    std::vector<std::string> lines;
    if (!file.open(FM_READ_TEXT)) {
        return lines;
    }
    ZEBString line;
    while (file.readLine(line, false)) {
        lines.emplace_back(line.text());
    }
    file.close();
    return lines;
}

std::vector<std::string> linesOf(const char* name) {
    return linesOf(ZEBRamFile(name));
}

// Puts `size` characters into a RAM file (after a header-like first line).
void fill(const char* name, int size) {
    ZEBRamFile file(name);
    ASSERT_TRUE(file.open(FM_WRITE_TEXT));
    file.writeText(std::string(static_cast<size_t>(size), 'x').c_str(), false);
    file.close();
}

// Starts a test without the files an earlier run left on the (process-wide) RAM disk.
void removePair(const char* upperPrefix) {
    RamDisk::instance().remove(std::string(upperPrefix) + "1.TXT");
    RamDisk::instance().remove(std::string(upperPrefix) + "2.TXT");
}

std::string revisionUnderTest;
void versionTexts(std::int32_t, ZEBString& version, ZEBString& revision) {
    version = "V1.2";
    revision = revisionUnderTest.c_str();
}
} // namespace

TEST(DualFileHandlerTest, InitNamesCreatesAndWritesTheHeader) {
    removePair("AUTLOG_");
    DualFileHandler handler;
    handler.init("AutLog_", "Auto log", 500000);
    EXPECT_EQ(handler.sizeLimit(), 250000);
    EXPECT_STREQ(handler.fileName(1).text(), "AutLog_1.txt");
    EXPECT_TRUE(RamDisk::instance().exists("AUTLOG_1.TXT"));
    EXPECT_TRUE(RamDisk::instance().exists("AUTLOG_2.TXT"));
    EXPECT_EQ(handler.currentFileNumber(), 1);
    EXPECT_FALSE(handler.isOpen());

    const auto header = linesOf("AUTLOG_1.TXT");
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0], "!!!!!!!!!!!!!!!!!! Auto log !!!!!!!!!!!!!!!!!!");
    const SerialNoConf& serial = SerialNoConf::instance();
    EXPECT_EQ(header[1], "!!Rig SerialNo: " + std::to_string(serial.serialNumberHigh()) + " " +
                             std::to_string(serial.serialNumberLow()));
    // "!!Created: YYYY-MM-DD hh:mm:ss"
    ASSERT_EQ(header[2].size(), std::string("!!Created: 2026-01-01 00:00:00").size());
    EXPECT_EQ(header[2].substr(0, 11), "!!Created: ");
    EXPECT_EQ(header[2][15], '-');
    EXPECT_EQ(header[2][24], ':');
    EXPECT_EQ(header[3], "!!KVT ");
    EXPECT_EQ(header[4], std::string(44, '!'));
    EXPECT_EQ(linesOf("AUTLOG_2.TXT"), header);
}

TEST(DualFileHandlerTest, LongPrefixIsCutToSevenCharacters) {
    removePair("ABCDEFG");
    DualFileHandler handler;
    handler.init("ABCDEFGHIJ", "t", 1000);
    EXPECT_STREQ(handler.fileName(1).text(), "ABCDEFG1.txt");
    EXPECT_STREQ(handler.fileName(2).text(), "ABCDEFG2.txt");
}

TEST(DualFileHandlerTest, VersionLineShowsOnlyARevisionOfAtLeastOne) {
    removePair("VERTST");
    setUnitVersionTexts(&versionTexts);
    struct Case {
        const char* revision;
        const char* line;
    } cases[] = {
        {"-1.0", "!!KVT V1.2"}, {"0", "!!KVT V1.2"}, {"3", "!!KVT V1.2 rev. 3"}, {"2.5", "!!KVT V1.2"}};
    for (const auto& c : cases) {
        revisionUnderTest = c.revision;
        DualFileHandler handler;
        handler.init("VerTst", "t", 100000);
        handler.clear();
        const auto header = linesOf(handler.currentFile());
        ASSERT_EQ(header.size(), 5u);
        EXPECT_EQ(header[3], c.line) << c.revision;
    }
    setUnitVersionTexts(nullptr);
}

TEST(DualFileHandlerTest, InitPicksTheFileThatHasRoom) {
    // File 1 full, file 2 with room: file 2 is current and keeps its text.
    fill("PICKA1.TXT", 600);
    fill("PICKA2.TXT", 100);
    DualFileHandler second;
    second.init("PickA", "t", 1000);
    EXPECT_EQ(second.currentFileNumber(), 2);
    EXPECT_EQ(linesOf("PICKA2.TXT"), std::vector<std::string>{std::string(100, 'x')});

    // Both full: file 1 starts afresh with a header.
    fill("PICKB1.TXT", 600);
    fill("PICKB2.TXT", 600);
    DualFileHandler first;
    first.init("PickB", "t", 1000);
    EXPECT_EQ(first.currentFileNumber(), 1);
    EXPECT_EQ(linesOf("PICKB1.TXT").size(), 5u);
    EXPECT_EQ(linesOf("PICKB2.TXT").size(), 1u);
}

TEST(DualFileHandlerTest, ALineThatDoesNotFitStartsTheOtherFile) {
    removePair("SWITCH");
    DualFileHandler handler;
    handler.init("Switch", "t", 2000);
    ASSERT_TRUE(handler.ensureOpen());
    const int header = handler.currentSize();
    // Up to 50 characters below the limit.
    handler.write(std::string(static_cast<size_t>(1000 - 50 - header), 'a').c_str());
    EXPECT_EQ(handler.currentFileNumber(), 1);
    EXPECT_EQ(handler.write(std::string(100, 'b').c_str()), 100);
    EXPECT_EQ(handler.currentFileNumber(), 2);
    handler.close();

    const auto current = linesOf(handler.currentFile());
    ASSERT_EQ(current.size(), 6u);
    EXPECT_EQ(current[5], std::string(100, 'b'));
    const auto older = linesOf(handler.previousFile());
    ASSERT_EQ(older.size(), 6u);
    EXPECT_EQ(older[5][0], 'a');

    // A text longer than the limit goes whole into a fresh file.
    handler.ensureOpen();
    handler.write(std::string(1500, 'c').c_str());
    handler.close();
    EXPECT_EQ(handler.currentFileNumber(), 1);
    EXPECT_EQ(linesOf(handler.currentFile()).back(), std::string(1500, 'c'));
}

TEST(DualFileHandlerTest, ClearLeavesOnlyTheHeaders) {
    removePair("CLEAR");
    DualFileHandler handler;
    handler.init("Clear", "t", 1000);
    ASSERT_TRUE(handler.ensureOpen());
    for (int i = 0; i < 20; ++i) {
        handler.write("some line of the log");
    }
    handler.clear();
    EXPECT_EQ(handler.currentFileNumber(), 1);
    EXPECT_FALSE(handler.isOpen());
    EXPECT_EQ(linesOf(handler.currentFile()).size(), 5u);
    EXPECT_EQ(linesOf(handler.previousFile()).size(), 5u);
    // Without the line end the next text continues the line.
    handler.ensureOpen();
    handler.write("abc", true);
    handler.write("def");
    handler.close();
    EXPECT_EQ(linesOf(handler.currentFile()).back(), "abcdef");
}

TEST(DualFileHandlerTest, LoggedMailEntries) {
    removePair("MAILLOG");
    DualFileHandler handler;
    handler.init("MailLog", "t", 100000);

    ZEBMail mail(-5, 1);
    StringMail text("hello there");
    text.toMail(mail);
    mail.setReceiver(-6, 0);
    StorageMail stored;
    stored.store(mail, 123456, 1000);

    IMailDataExtract extractor;
    extractor.logMail(stored, handler);
    // A mail kind the extractor does not know, stored at a time that is not known.
    ZEBMail other(-7, 0);
    other.setMsgId(-102);
    other.setReceiver(-8, 2);
    stored.store(other, -1, 2000);
    extractor.logMail(stored, handler);
    handler.close();

    const auto lines = linesOf(handler.currentFile());
    ASSERT_EQ(lines.size(), 15u);
    const std::string unit = std::to_string(mail.getSender().hardwareUnit());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
              (std::vector<std::string>{"", "12:34:56 1000", "\tSender-5 1 " + unit, "\tReciever-6 0 " + unit,
                                        "\thello there", "", "99:99:99 2000", "\tSender-7 0 " + unit,
                                        "\tReciever-8 2 " + unit, "\t MessageId = -102, Not implemented"}));
}
