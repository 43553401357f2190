#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Hw/Posix/TextPrint.h"
#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "tests/zeb_general/ZebGeneralTestSupport.h"

namespace {

class XYRecorder : public IXYPrinter {
public:
    void print(int column, int row, const char* text) override {
        lines.push_back(std::to_string(column) + "," + std::to_string(row) + ":" + text);
    }
    std::vector<std::string> lines;
};

// Keeps each printed line.
class PrintedLines : public LineSink {
public:
    using LineSink::writeLine;
    bool writeLine(const ZEBString& text, bool) override {
        lines.emplace_back(text.text());
        return true;
    }
};

} // namespace

TEST(TextPrintf, CutsAt299CharactersAndAnswersTheWholeLength) {
    // Registered for the rest of this test process (the registry keeps its outputs).
    static PrintedLines sink;
    TextOutputRegistry::instance().addTextOutput(&sink);
    const std::string longText(450, 'x');
    struct Case {
        std::string text;
        int result;
        std::size_t printed;
    };
    const std::vector<Case> cases = {
        {"short", 5, 5},
        {std::string(299, 'a'), 299, 299},
        {std::string(300, 'b'), 300, 299},
        {longText, 450, 299},
    };
    for (const Case& c : cases) {
        sink.lines.clear();
        EXPECT_EQ(c.result, textPrintf("%s", c.text.c_str()));
        ASSERT_EQ(1u, sink.lines.size());
        EXPECT_EQ(c.text.substr(0, c.printed), sink.lines[0]);
    }
}

TEST(TextPrintf, ThePositionedFormRemovesTrailingLineFeeds) {
    static XYRecorder printer;
    TextOutputRegistry::instance().addXYPrinter(&printer);
    EXPECT_EQ(8, textPrintfAt(3, 4, "ab%d\n\n\n\n", 12));
    EXPECT_EQ(5, textPrintfAt(0, 1, "a\nb\n\n"));
    EXPECT_EQ(0, textPrintfAt(5, 6, "%s", ""));
    EXPECT_EQ((std::vector<std::string>{"3,4:ab12", "0,1:a\nb", "5,6:"}), printer.lines);
}

TEST(TextPrintf, CharactersGatherIntoLinesAndTheSetUpRoutesTheHooks) {
    static PrintedLines sink;
    TextOutputRegistry::instance().addTextOutput(&sink);
    for (const char c : std::string("ab\ncd")) {
        textPutChar(c);
    }
    EXPECT_EQ((std::vector<std::string>{"ab"}), sink.lines);
    textNewLine();
    textNewLine();
    EXPECT_EQ((std::vector<std::string>{"ab", "cd", ""}), sink.lines);
    sink.lines.clear();
    for (int i = 0; i < 300; ++i) {
        textPutChar('z');
    }
    EXPECT_EQ((std::vector<std::string>{std::string(299, 'z')}), sink.lines)
        << "a full line goes out by itself";
    textNewLine();
    EXPECT_GT(textLineWidth(), 0);

    sink.lines.clear();
    setupConsoleOutput(0, false);
    zeb::consolePrintf("via the hook %d", 7);
    EXPECT_EQ((std::vector<std::string>{"via the hook 7"}), sink.lines);
    EXPECT_EQ(&textPrintfAt, positionedPrintFunction());
    zeb::setConsolePrintFunction(nullptr);
}
