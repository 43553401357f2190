#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Base/Source/console/ConsoleCommander.h"
#include "Base/Base/Source/console/ConsoleOutput.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

// A command set that remembers what each run saw of the parse state.
class RecordingSet : public ConsoleCommander {
public:
    struct Run {
        std::int32_t code;
        std::int32_t numbers[5];
        std::string texts[5];
        std::string rest;
    };

    explicit RecordingSet(std::vector<std::pair<std::int32_t, const char*>> names) {
        for (const auto& [code, name] : names) {
            addCommand(code, name);
        }
    }
    bool runConsoleCommand() override {
        Run run{currentCode(), {}, {}, restOfLine().text()};
        for (int n = 1; n <= 5; ++n) {
            run.numbers[n - 1] = numericArgument(n);
            run.texts[n - 1] = textArgument(n);
        }
        runs.push_back(run);
        return true;
    }
    std::vector<Run> runs;
};

class ConsoleCommanderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleCommander::resetForTest();
        setConsoleOutput(&out);
    }
    void TearDown() override {
        setConsoleOutput(nullptr);
        ConsoleCommander::resetForTest();
    }
    void type(const std::string& text) {
        for (char c : text) {
            ConsoleCommander::keyEntry(static_cast<unsigned char>(c));
        }
    }
    bool enter() { return ConsoleCommander::keyEntry(ConsoleCommander::kKeyEnter); }

    StringConsoleOutput out{60};
};

} // namespace

TEST_F(ConsoleCommanderTest, LinesSplitIntoCodeNumbersTextsAndRest) {
    RecordingSet set({{7, "help"}, {15, "setDbValue"}, {29, "blockcanid"}, {45, "dir"}});
    struct Case {
        const char* line;
        std::int32_t code;
        std::vector<std::int32_t> numbers;
        std::vector<std::string> texts;
        const char* rest;
    };
    const Case cases[] = {
        {"help", 7, {0, 0, 0, 0, 0}, {"", "", "", "", ""}, ""},
        {"HELP", 7, {0, 0, 0, 0, 0}, {"", "", "", "", ""}, ""},
        {"Help", 7, {0, 0, 0, 0, 0}, {"", "", "", "", ""}, ""},
        // Command words ignore case, arguments keep theirs.
        {"dir x", 45, {0, 0, 0, 0, 0}, {"x", "", "", "", ""}, "x"},
        // A word that is no number ends the numbers; the texts hold every word.
        {"setdbvalue DBI_X 5", 15, {0, 0, 0, 0, 0}, {"DBI_X", "5", "", "", ""}, "DBI_X 5"},
        {"setdbvalue 3 DBI_X 5", 15, {3, 0, 0, 0, 0}, {"3", "DBI_X", "5", "", ""}, "3 DBI_X 5"},
        // Numbers are decimal: "0x100" gives its prefix 0 and stops the scan.
        {"blockcanid 0 0x100 0xF00", 29, {0, 0, 0, 0, 0}, {"0", "0x100", "0xF00", "", ""}, "0 0x100 0xF00"},
        {"blockcanid 0 256 3840", 29, {0, 256, 3840, 0, 0}, {"0", "256", "3840", "", ""}, "0 256 3840"},
        {" \tdir   a  b c d e f  ", 45, {0, 0, 0, 0, 0}, {"a", "b", "c", "d", "e"}, "a  b c d e f  "},
        {"dir -7 +8 9 10 11 12", 45, {-7, 8, 9, 10, 11}, {"-7", "+8", "9", "10", "11"}, "-7 +8 9 10 11 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        set.runs.clear();
        ASSERT_TRUE(ConsoleCommander::interpretLine(c.line));
        ASSERT_EQ(set.runs.size(), 1u);
        const auto& run = set.runs.front();
        EXPECT_EQ(run.code, c.code);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(run.numbers[n], c.numbers[static_cast<std::size_t>(n)]) << "number " << n + 1;
            EXPECT_EQ(run.texts[n], c.texts[static_cast<std::size_t>(n)]) << "text " << n + 1;
        }
        EXPECT_EQ(run.rest, c.rest);
    }
    EXPECT_FALSE(ConsoleCommander::interpretLine("dirx"));
    EXPECT_EQ(ConsoleCommander::currentCode(), -1);
}

TEST_F(ConsoleCommanderTest, OverlongWordsAreCutToTheArgumentSize) {
    RecordingSet set({{1, "type"}});
    const std::string word(300, 'w');
    ASSERT_TRUE(ConsoleCommander::executeCommand(("type " + word).c_str(), false));
    EXPECT_EQ(set.runs.front().texts[0], word.substr(0, 199));
}

TEST_F(ConsoleCommanderTest, FirstRegisteredNameWins) {
    RecordingSet first({{1, "same"}});
    RecordingSet second({{2, "SAME"}, {3, "other"}});
    ASSERT_TRUE(ConsoleCommander::interpretLine("same"));
    ASSERT_TRUE(ConsoleCommander::interpretLine("other"));
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_EQ(first.runs[0].code, 1);
    ASSERT_EQ(second.runs.size(), 1u);
    EXPECT_EQ(second.runs[0].code, 3);
}

TEST_F(ConsoleCommanderTest, HistoryKeepsDistinctLinesNewestFirstUpToTwentyFive) {
    RecordingSet set({{1, "x"}});
    ConsoleCommander::interpretLine("x 1");
    ConsoleCommander::interpretLine("x 1");
    EXPECT_EQ(ConsoleCommander::historyCount(), 1);
    ConsoleCommander::interpretLine("");
    EXPECT_EQ(ConsoleCommander::historyCount(), 1);
    for (int i = 2; i <= 26; ++i) {
        ConsoleCommander::interpretLine(("x " + std::to_string(i)).c_str());
    }
    EXPECT_EQ(ConsoleCommander::historyCount(), 25);
    EXPECT_STREQ(ConsoleCommander::historyEntry(0).text(), "x 26");
    EXPECT_STREQ(ConsoleCommander::historyEntry(24).text(), "x 2");
}

TEST_F(ConsoleCommanderTest, KeyEntryEchoesAnswersAndRecallsHistory) {
    RecordingSet set({{1, "go"}});
    ConsoleCommander::showPrompt();
    type("gx");
    EXPECT_FALSE(ConsoleCommander::keyEntry(ConsoleCommander::kKeyBackspace));
    type("o");
    EXPECT_TRUE(enter());
    ConsoleCommander::showPrompt();
    // An empty line runs nothing, is not remembered and is answered "????".
    EXPECT_TRUE(enter());
    ConsoleCommander::showPrompt();
    type("nope");
    EXPECT_TRUE(enter());
    EXPECT_EQ(out.text(), "\n>go_\nOK\n>_\n????\n>nope_\n????");
    EXPECT_EQ(set.runs.size(), 1u);
    EXPECT_EQ(ConsoleCommander::historyCount(), 2);

    // Newer before any older does nothing; older walks back and stops at the oldest.
    out.clear();
    ConsoleCommander::showPrompt();
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyNewer);
    EXPECT_STREQ(ConsoleCommander::editLine().text(), "");
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyOlder);
    EXPECT_STREQ(ConsoleCommander::editLine().text(), "nope");
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyOlder);
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyOlder);
    EXPECT_STREQ(ConsoleCommander::editLine().text(), "go");
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyNewer);
    EXPECT_STREQ(ConsoleCommander::editLine().text(), "nope");
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyOlder);
    EXPECT_TRUE(enter());
    EXPECT_EQ(set.runs.size(), 2u);
    EXPECT_EQ(out.text(), "\n>_\n>nope_\n>go_\n>go_\n>nope_\n>go_\nOK");

    // Esc drops the typed text and runs nothing.
    out.clear();
    type("go");
    EXPECT_TRUE(ConsoleCommander::keyEntry(ConsoleCommander::kKeyEscape));
    EXPECT_TRUE(ConsoleCommander::escaped());
    EXPECT_EQ(set.runs.size(), 2u);
    EXPECT_EQ(out.text(), "go_\nESC");
}

TEST_F(ConsoleCommanderTest, TheTwoHundredFirstCharacterIsRefusedAndReported) {
    zeb::test::AssertReportRecorder asserts;
    type(std::string(200, 'a'));
    EXPECT_EQ(asserts.count(), 0);
    ConsoleCommander::keyEntry('b');
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_TRUE(asserts.contains("ConsoleCommander"));
    EXPECT_EQ(ConsoleCommander::editLine().length(), 200);
    ConsoleCommander::keyEntry(ConsoleCommander::kKeyBackspace);
    ConsoleCommander::keyEntry('c');
    EXPECT_EQ(ConsoleCommander::editLine().toStdString(), std::string(199, 'a') + "c");
}

TEST_F(ConsoleCommanderTest, ProgramLinesEchoOnRequestAndHelpWrapsAtTheLineWidth) {
    RecordingSet set({{1, "alpha"},
                      {2, "bravo"},
                      {3, "charlie"},
                      {4, "delta"},
                      {5, "echo"},
                      {6, "foxtrot"},
                      {7, "golf"},
                      {8, "hotel"},
                      {9, "india"},
                      {10, "juliett"}});
    EXPECT_TRUE(ConsoleCommander::executeCommand("alpha", true));
    EXPECT_FALSE(ConsoleCommander::executeCommand("zulu 1", true));
    EXPECT_FALSE(ConsoleCommander::executeCommand("zulu 2", false));
    EXPECT_EQ(out.text(), "CMD: alpha\nCMD: zulu 1\nCMD Error:\n");
    out.clear();
    // Width 60: a line is printed once it is longer than 45 characters.
    ConsoleCommander::printHelp();
    EXPECT_EQ(out.text(), "ALPHA BRAVO CHARLIE DELTA ECHO FOXTROT GOLF HOTEL \nINDIA JULIETT \n");
}
