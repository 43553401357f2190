#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/commandline/CommandLineArgumentAccessor.h"
#include "Base/ZEBBasic/Source/commandline/ZEBCommandLine.h"

namespace {

std::string valueOf(const ZEBCommandLine& table, const char* key) {
    ZEBString out("<absent>");
    table.value(ZEBString(key), out);
    return out.text();
}

} // namespace

TEST(ZEBCommandLineTest, PairsKeysWithValuesAndIgnoresTheRest) {
    struct Case {
        const char* text;
        const char* separators;
        int count;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const std::vector<Case> cases = {
        {"PartType 12 CheckSum 0A", " \t", 2, {{"PartType", "12"}, {"CheckSum", "0A"}}},
        {"PartType\t12\t\tCheckSum 0A", " \t", 2, {{"PartType", "12"}, {"CheckSum", "0A"}}},
        {"a 1 b", " ", 1, {{"a", "1"}, {"b", "<absent>"}}},
        {"; a 1", " ", 0, {{"a", "<absent>"}}},
        {"a 1 a 2", " ", 1, {{"a", "2"}}},
        {"-cannet:2 -x:0x10", ": ", 2, {{"-cannet", "2"}, {"-x", "0x10"}}},
        {"Key 1", " ", 1, {{"key", "<absent>"}, {"Key", "1"}}},
        {"", " ", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZEBCommandLine table(c.text, c.separators);
        EXPECT_EQ(table.count(), c.count);
        for (const auto& [key, value] : c.expected) {
            EXPECT_EQ(valueOf(table, key), value) << key;
        }
    }
}

TEST(ZEBCommandLineTest, KeepsThirtyKeysAndLosesTheThirtyFirst) {
    std::string text;
    for (int i = 0; i < 31; ++i) {
        text += "k" + std::to_string(i) + " " + std::to_string(i) + " ";
    }
    ZEBCommandLine table(text.c_str(), " ");
    EXPECT_EQ(table.count(), 30);
    EXPECT_EQ(valueOf(table, "k29"), "29");
    EXPECT_EQ(valueOf(table, "k30"), "<absent>");
}

TEST(CommandLineArgumentAccessorTest, RefusesBadArgumentsAndReplacesTheList) {
    char a0[] = "prog";
    char a1[] = "3";
    char* argv[] = {a0, a1, nullptr};
    EXPECT_THROW(CommandLineArgumentAccessor::setArguments(-1, argv),
                 zeb::assert::AssertGreaterEqualFailure<int>);
    EXPECT_THROW(CommandLineArgumentAccessor::setArguments(1, nullptr), zeb::assert::AssertNotNullFailure);
    CommandLineArgumentAccessor::setArguments(2, argv);
    EXPECT_TRUE(CommandLineArgumentAccessor::isSet());
    EXPECT_EQ(CommandLineArgumentAccessor::arguments(), (std::vector<std::string>{"prog", "3"}));
    CommandLineArgumentAccessor::setArguments(0, argv);
    EXPECT_TRUE(CommandLineArgumentAccessor::arguments().empty());
}
