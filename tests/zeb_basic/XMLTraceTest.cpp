#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/ZEBXMLParser.h"

namespace {

std::vector<std::string> g_console;
std::vector<std::string> g_hooked;

int captureConsole(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_console.emplace_back(text);
    return n;
}

void hook(int a, int b, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_hooked.push_back(std::to_string(a) + "," + std::to_string(b) + ":" + text);
}

class XMLTrace : public ::testing::Test {
protected:
    void SetUp() override {
        g_console.clear();
        g_hooked.clear();
        zeb::setConsolePrintFunction(&captureConsole);
    }
    void TearDown() override {
        ZEBXMLParser::setTracePrint(nullptr);
        zeb::setConsolePrintFunction(nullptr);
    }
};

} // namespace

TEST_F(XMLTrace, DefaultHookCutsTheMessageAndPrintsItAsText) {
    ASSERT_EQ(ZEBXMLParser::tracePrint(), &ZEBXMLParser::defaultTracePrint);
    const std::string longText(400, 'x');
    // A percent sign in the formatted text must reach the console unchanged.
    ZEBXMLParser::tracePrint()(0, 0, "%s|%d%%", "tag", 7);
    ZEBXMLParser::tracePrint()(1, 2, "%s", longText.c_str());
    ASSERT_EQ(g_console.size(), 2u);
    EXPECT_EQ(g_console[0], "tag|7%");
    EXPECT_EQ(g_console[1], std::string(299, 'x'));
}

TEST_F(XMLTrace, InstalledHookTakesOverAndNullRestoresTheDefault) {
    ZEBXMLParser::setTracePrint(&hook);
    EXPECT_EQ(ZEBXMLParser::tracePrint(), &hook);
    ZEBXMLParser::tracePrint()(3, 4, "line %d", 12);
    EXPECT_EQ(g_hooked, (std::vector<std::string>{"3,4:line 12"}));
    EXPECT_TRUE(g_console.empty());

    ZEBXMLParser::setTracePrint(nullptr);
    ZEBXMLParser::tracePrint()(0, 0, "back");
    EXPECT_EQ(g_console, (std::vector<std::string>{"back"}));
    EXPECT_EQ(g_hooked.size(), 1u);
}
