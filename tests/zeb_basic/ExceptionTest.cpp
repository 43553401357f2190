#include <gtest/gtest.h>

#include <new>
#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"

using namespace zeb::exception;
namespace za = zeb::assert;

namespace {

TEST(ExceptionTextTest, DescriptionsOfTheFamily) {
    struct Case {
        std::string what;
        const char* expected;
    };
    const Case cases[] = {
        {BaseException("c:\\src\\Base", 3, "m").what(), "Base(3):"},
        {BaseException("", 3, "m").what(), ""},
        {NoSuchArgumentException("c:\\src\\Args", 12, "port").what(), "Args(12): Missing argument 'port'."},
        {NoSuchArgumentException("", 12, "port").what(), " Missing argument 'port'."},
        {IllegalStateException("/src/Reg.cpp", 40, "Already initialized").what(),
         "Reg.cpp(40): Already initialized."},
        {NotSupportedOperationException("Text", 1, "Implement in the inherit class.").what(),
         "Text(1): Implement in the inherit class.."},
        {NoSuchElementException("L", 2, "gone").what(), "L(2): gone."},
        {RequestTimeoutException("L", 3, "late").what(), "L(3): late."},
        {InvalidIteratorException("L", 4, "stale").what(), "L(4): stale."},
        {FileInaccessibleException("c:\\F", 5, "C:\\data\\x.txt").what(),
         "F(5): Could not open \"C:\\data\\x.txt\"."},
        {ParseException("P", 6, 17, "unexpected token").what(),
         "P(6): Parse failure around position (17): unexpected token."},
        {FileParseException("P", 7, 0, "Missing '='", "Unknown", 1, 9).what(),
         "P(7): Error parsing 'Unknown' around (1, 9): Missing '='."},
        {zeb::util::NoSuchPropertyException("Q", 8, "speed").what(),
         "Q(8): Property 'speed' does not exist."},
        {za::AssertionFailure("A", 1).what(), "A(1):Assertion failure."},
        {za::AssertTrueFailure("A", 2, "ok").what(), "A(2):Assert true failure. 'ok' must be true."},
        {za::AssertNullFailure("A", 3, "p").what(), "A(3):Assert null failure. 'p' must be null."},
        {za::AssertNotNullFailure("A", 4, "&ti").what(),
         "A(4):Assert not null failure. '&ti' must not be null."},
        {za::AssertEqualFailure<int>("A", 5, "n", 4, 5).what(),
         "A(5):Assert equal failure. 'n' must be equal to 5: 4."},
        {za::AssertNotEqualFailure<int>("A", 6, "n", -5, -5).what(),
         "A(6):Assert not equal failure. 'n' must not be equal to -5."},
        {za::AssertNotEqualFailure<unsigned>("A", 6, "u", 7u, 7u).what(),
         "A(6):Assert not equal failure. 'u' must not be equal to 7."},
        {za::AssertGreaterFailure<double>("A", 7, "x", 0.5, 1.5).what(),
         "A(7):Assert greater failure. 'x' must be strictly greater than 1.5: 0.5."},
        {za::AssertGreaterEqualFailure<int>("A", 8, "x", 1, 2).what(),
         "A(8):Assert greater equal failure. 'x' must be greater or equal than 2: 1."},
        {za::AssertLessFailure<int>("A", 9, "x", 3, 2).what(),
         "A(9):Assert less failure. 'x' must be strictly less than 2: 3."},
        {za::AssertLessEqualFailure<bool>("A", 10, "b", true, false).what(),
         "A(10):Assert Less Equal Failure 'b' must be less or equal than 0: 1."},
        {za::AssertIndexWithinBoundsFailure<int>("A", 11, "i", 6, 0, 6, false, true).what(),
         "A(11):Assert index within bounds failure. Index 'i' must be in the interval [0, 6): 6."},
        {za::AssertIndexWithinBoundsFailure<int>("A", 11, "i", 0, 0, 6, true, false).what(),
         "A(11):Assert index within bounds failure. Index 'i' must be in the interval (0, 6]: 0."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.what, c.expected);
    }
}

TEST(ExceptionTextTest, BadPropertyTypeNamesBothTypes) {
    zeb::util::BadPropertyTypeException e("c:\\B", 9, "speed", typeid(int), typeid(double));
    EXPECT_STREQ(e.what(), "B(9): Requested property type is 'int', but actual type is 'double'.");
}

TEST(ExceptionTextTest, WhatIsCachedAndSurvivesCopies) {
    NoSuchArgumentException e("c:\\src\\Args", 12, "port");
    const char* first = e.what();
    EXPECT_EQ(first, e.what());
    NoSuchArgumentException copy(e);
    EXPECT_STREQ(copy.what(), first);
}

TEST(ExceptionTextTest, CaughtThroughEveryBaseWithOneLocation) {
    try {
        ZEB_THROW(FileParseException, 3, "bad", "f.txt", 2, 4);
    } catch (const std::exception& e) {
        // One std::exception and one BaseException although reached through two paths.
        const auto* base = dynamic_cast<const BaseException*>(&e);
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->file(), __FILE__);
        EXPECT_GT(base->line(), 0);
        EXPECT_STREQ(base->message(), "Parse exception");
        EXPECT_NE(dynamic_cast<const ParseException*>(&e), nullptr);
        EXPECT_EQ(std::string(e.what()).rfind("ExceptionTest.cpp(", 0), 0u);
    }
}

TEST(CheckingHelpersTest, ThrowTheirFailureWithVariableName) {
    int value = 1;
    int* none = nullptr;
    EXPECT_TRUE(ZEB_REQUIRE_NOT_NULL(&value));
    EXPECT_TRUE(ZEB_REQUIRE_NULL(none));
    EXPECT_TRUE(ZEB_REQUIRE_INDEX(5, 0, 6));
    EXPECT_TRUE(ZEB_REQUIRE_EQUAL(value, 1));

    try {
        ZEB_REQUIRE_NOT_NULL(none);
        FAIL();
    } catch (const za::AssertNotNullFailure& e) {
        EXPECT_EQ(std::string(e.what()).find("ExceptionTest.cpp("), 0u);
        EXPECT_NE(std::string(e.what()).find("Assert not null failure. 'none' must not be null."),
                  std::string::npos);
    }
    EXPECT_THROW(ZEB_REQUIRE_NULL(&value), za::AssertNullFailure);
    EXPECT_THROW(ZEB_REQUIRE_TRUE(value == 2), za::AssertTrueFailure);
    EXPECT_THROW(ZEB_REQUIRE_EQUAL(value, 2), za::AssertEqualFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_NOT_EQUAL(value, 1), za::AssertNotEqualFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_GREATER(value, 1), za::AssertGreaterFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_GREATER_EQUAL(value, 2), za::AssertGreaterEqualFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_LESS(value, 1), za::AssertLessFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_LESS_EQUAL(value, 0), za::AssertLessEqualFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_INDEX(6, 0, 6), za::AssertIndexWithinBoundsFailure<int>);
    EXPECT_THROW(ZEB_REQUIRE_INDEX(-1, 0, 6), za::AssertIndexWithinBoundsFailure<int>);
    // All of them are assertion failures and framework exceptions.
    EXPECT_THROW(ZEB_REQUIRE_INDEX(-1, 0, 6), za::AssertionFailure);
    EXPECT_THROW(ZEB_REQUIRE_TRUE(false), BaseException);
}

TEST(MessageBuilderTest, FormatsValuesAndNullTexts) {
    MessageBuilder b(10);
    const char* none = nullptr;
    b << none << ' ' << std::string("s") << ' ' << -3 << ' ' << 4u << ' '
      << static_cast<unsigned short>(65535) << ' ' << true << ' ' << false;
    b.append(255u, "%04X").append(-1, "%+d").append(18446744073709551615ull);
    EXPECT_EQ(b.toString(), "null s -3 4 65535 true false00FF-118446744073709551615");
    EXPECT_EQ(MessageBuilder(none).toString(), "null");
}

TEST(MessageBuilderTest, NumberTextIsCutAt49Characters) {
    MessageBuilder b;
    b.append(7, "%060d");
    EXPECT_EQ(b.toString(), std::string(49, '0'));
}

struct PoolExhausted : std::bad_alloc {
    const char* what() const noexcept override { return "Pool exhausted"; }
};

TEST(StackTraceDecoratorTest, AppendsUnsupportedTraceToDecoratedText) {
    StackTraceDecorator<PoolExhausted> e;
    EXPECT_STREQ(e.what(), "Pool exhausted Stack trace = Not supported for Win32");
    EXPECT_EQ(e.frameCount(), 0);
    EXPECT_EQ(e.what(), e.what());

    StackTraceDecorator<IllegalStateException> s("c:\\x\\Pool", 21, "Not initialized");
    EXPECT_STREQ(s.what(), "Pool(21): Not initialized. Stack trace = Not supported for Win32");
    s.setText("extra");
    StackTraceDecorator<IllegalStateException> copy(s);
    EXPECT_STREQ(copy.what(), s.what());
    EXPECT_EQ(copy.text(), "extra");
    EXPECT_EQ(copy.line(), 21);
}

} // namespace
