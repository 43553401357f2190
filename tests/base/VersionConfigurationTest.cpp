#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Base/Source/VersionConfiguration.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

class VersionConfigurationTest : public ::testing::Test {
protected:
    void TearDown() override { setVersionFormat(3); }
    zeb::test::AssertReportRecorder m_asserts;
};

} // namespace

TEST_F(VersionConfigurationTest, FormatThreeParsesAroundThePoint) {
    struct Case {
        const char* line;
        const char* written;
    };
    const Case cases[] = {
        {"DISP_SW_VERSION 4.12", "DISP_SW_VERSION                  4.12 "},
        {"DISP_SW_VERSION 12.3", "DISP_SW_VERSION                 12.3  "},
        {"DISP_SW_VERSION 123456.7890", "DISP_SW_VERSION               3456.789"},
        {"DISP_SW_VERSION 7", "DISP_SW_VERSION                  7.-  "},
    };
    for (const Case& c : cases) {
        setVersionFormat(3);
        VersionConfiguration record(174, "DISP_SW_VERSION");
        ASSERT_TRUE(record.applyLine(c.line)) << c.line;
        std::vector<std::string> lines;
        record.writeToFile(lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.written) << c.line;
    }
}

TEST_F(VersionConfigurationTest, FormatThreeDefaultsAndSystemText) {
    setVersionFormat(3);
    VersionConfiguration record(174, "DISP_SW_VERSION");
    EXPECT_EQ(record.versionText(), "   -.-  ");
    std::vector<std::string> lines;
    record.listValues(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DISP_SW_VERSION                  -.-  ");

    SystemSW_Version::instance();
    std::string text;
    systemVersionText(text);
    EXPECT_EQ(text, "-.-");
    SystemSW_Version::instance().applyLine("SYSTEM_SW_VERSION 12.3");
    systemVersionText(text);
    EXPECT_EQ(text, "12.3");
}

TEST_F(VersionConfigurationTest, FormatThreePacksItsSevenCharacters) {
    setVersionFormat(3);
    VersionConfiguration sender(175, "APP_SW_VERSION");
    sender.applyLine("APP_SW_VERSION 2.105");
    std::uint8_t bytes[8] = {};
    ASSERT_EQ(sender.pack(bytes), 8);
    EXPECT_EQ(bytes[0], 175);
    VersionConfiguration receiver(175, "APP_SW_VERSION");
    ASSERT_TRUE(receiver.unpack(bytes));
    EXPECT_EQ(receiver.versionText(), "   2.105");
}

TEST_F(VersionConfigurationTest, FormatFourIsReadyAfterFiveFramesAndNeverOverruns) {
    setVersionFormat(4);
    VersionConfiguration record(175, "APP_SW_VERSION");
    std::uint8_t frame[8] = {175, 'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    std::uint8_t other[8] = {176, 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_FALSE(record.unpack(other));
    EXPECT_EQ(record.fillPosition(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(record.unpack(frame)) << i;
    }
    EXPECT_TRUE(record.unpack(frame));
    EXPECT_EQ(record.fillPosition(), VersionConfiguration::kTextSize);
    // A sixth frame would have been written past the text: it changes nothing.
    std::uint8_t late[8] = {175, 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    EXPECT_TRUE(record.unpack(late));
    EXPECT_EQ(record.fillPosition(), VersionConfiguration::kTextSize);
    EXPECT_EQ(record.bufferText().substr(0, 7), "ABCDEFG");
    EXPECT_EQ(record.bufferText().find('z'), std::string::npos);
    EXPECT_EQ(record.pack(frame), 0);
}

TEST_F(VersionConfigurationTest, CodeVersionTextOfFormatThree) {
    setVersionFormat(3);
    ZEBString text;
    codeVersionText(9, text);
    EXPECT_STREQ(text.text(), "0.0");
    codeRevisionText(9, text);
    EXPECT_STREQ(text.text(), "-1.0");
}
