#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/StringZEBText.h"
#include "Base/ZEBBasic/Source/ZEBTextBuffer.h"

namespace {

// Records every raw write and serves reads from a fixed content.
class RawFile : public StringZEBText {
public:
    RawFile() : StringZEBText(false) {}
    int writeRaw(const char* data, int length) override {
        writes.emplace_back(data, static_cast<std::size_t>(length));
        return shortWrites ? length - 1 : length;
    }
    int readRaw(char* buffer, int length) override {
        const int n = std::min<int>(length, static_cast<int>(content.size() - position));
        content.copy(buffer, static_cast<std::size_t>(n), position);
        position += static_cast<std::size_t>(n);
        ++reads;
        return n;
    }
    std::vector<std::string> writes;
    std::string content;
    std::size_t position = 0;
    int reads = 0;
    bool shortWrites = false;
};

} // namespace

TEST(TextBufferTest, BufferedWrites) {
    AssertHandler::instance().resetForTest();
    RawFile file;
    ZEBTextBuffer buffer(&file, 8);
    buffer.beginWrite();
    EXPECT_EQ(buffer.write("abc", 3), 3);
    EXPECT_EQ(buffer.write("def", 3), 3);
    EXPECT_EQ(buffer.write("ghi", 3), 3);
    ASSERT_EQ(file.writes.size(), 1u); // one write of the full block
    EXPECT_EQ(file.writes[0], "abcdefgh");
    EXPECT_EQ(buffer.count(), 1); // "i" waits
    buffer.end();
    ASSERT_EQ(file.writes.size(), 2u);
    EXPECT_EQ(file.writes[1], "i");

    // 20 bytes into an empty block go straight to the file in one write.
    buffer.beginWrite();
    EXPECT_EQ(buffer.write("0123456789abcdefghij", 20), 20);
    ASSERT_EQ(file.writes.size(), 3u);
    EXPECT_EQ(file.writes[2].size(), 20u);
    buffer.end();
    EXPECT_EQ(file.writes.size(), 3u);

    // A short write is reported through the error form of flush.
    file.shortWrites = true;
    buffer.beginWrite();
    buffer.write("xy", 2);
    long error = 0;
    buffer.end(error);
    EXPECT_EQ(error, -1);

    // Misuse: reading while writing, a second begin.
    buffer.beginWrite();
    char c;
    EXPECT_EQ(buffer.read(&c, 1), 0);
    buffer.beginRead();
    EXPECT_TRUE(buffer.writing());
    EXPECT_EQ(AssertHandler::instance().count(), 2);
}

TEST(TextBufferTest, BufferedReads) {
    RawFile file;
    file.content = "abc";
    ZEBTextBuffer buffer(&file, 8);
    buffer.beginRead();
    char data[16] = {};
    EXPECT_EQ(buffer.read(data, 5), 3);
    EXPECT_EQ(std::string(data, 3), "abc");
    EXPECT_EQ(buffer.read(data, 5), 0);

    file.content = std::string(30, 'z') + "end";
    file.position = 0;
    buffer.end();
    buffer.beginRead();
    EXPECT_EQ(buffer.read(data, 2), 2);   // fills 8
    EXPECT_EQ(buffer.read(data, 16), 16); // 6 held, then 10 straight from the file
    EXPECT_EQ(buffer.read(data, 16), 15);
    EXPECT_EQ(std::string(data + 12, 3), "end");
}

TEST(StringTextTest, LinesAndCharacters) {
    StringZEBText text(false);
    text.writeLine(ZEBString("ab"), true);
    text.writeText("c", false);
    EXPECT_STREQ(text.text().text(), "ab\nc");
    ZEBString line;
    EXPECT_TRUE(text.readLine(line, false));
    EXPECT_STREQ(line.text(), "ab");
    EXPECT_TRUE(text.readLine(line, false));
    EXPECT_STREQ(line.text(), "c");
    EXPECT_FALSE(text.readLine(line, false));

    StringZEBText blank(false);
    blank.setText("a\n\nb");
    EXPECT_TRUE(blank.readLine(line, false));
    EXPECT_FALSE(blank.readLine(line, false)); // the empty line, consumed
    EXPECT_TRUE(blank.readLine(line, false));
    EXPECT_STREQ(line.text(), "b");
    blank.setText("a\n\nb");
    blank.readLine(line, true);
    EXPECT_TRUE(blank.readLine(line, true));
    EXPECT_STREQ(line.text(), "\n");

    StringZEBText noNewline(true);
    noNewline.writeText("x", true);
    EXPECT_STREQ(noNewline.text().text(), "x");
    int c = 0;
    noNewline.setText("\xE9");
    EXPECT_TRUE(noNewline.readChar(c));
    EXPECT_EQ(c, -23); // signed 8-bit
    EXPECT_FALSE(noNewline.readChar(c));

    char small[2];
    StringZEBText longer(false);
    longer.setText("abc\nd\n");
    EXPECT_FALSE(longer.readLine(small, 2, false)); // does not fit, consumed anyway
    EXPECT_TRUE(longer.readLine(small, 2, false));
    EXPECT_STREQ(small, "d");
}

TEST(FileParseExceptionTest, NamesFileLineAndColumn) {
    zeb::exception::FileParseException error("Base/ZEBBasic/Source/Parser.cpp", 12, 3, "bad value",
                                             "SYSCONF.TXT", 7, 4);
    const std::string text = error.what();
    EXPECT_NE(text.find("Parser.cpp(12):"), std::string::npos) << text;
    EXPECT_NE(text.find(" Error parsing 'SYSCONF.TXT' around (7, 4): bad value."), std::string::npos) << text;
}
