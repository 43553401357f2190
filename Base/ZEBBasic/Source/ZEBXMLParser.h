#pragma once

#include <cstdint>
#include <string>

class ZEBText;

// Line-oriented reader of the small XML documents the element tree describes. Each tag is
// expected to start a line (after blanks); comments are removed, lines that do not start
// with "<" are passed over. "pending" holds the not yet consumed rest of the current line.
// Values and attribute values have the five predefined entities (&amp; &lt; &gt; &quot;
// &apos;) decoded; numeric character references are left as they stand.
class ZEBXMLParser {
public:
    // The reader's trace output: two numbers the hook does not use, then a printf-style
    // format and its arguments. The logging side may install its own print function.
    using TracePrintFunction = void (*)(int, int, const char* format, ...);
    static constexpr int kTraceTextLength = 299;

    // Null restores the default, which writes at most 299 characters to the console.
    static void setTracePrint(TracePrintFunction hook);
    static TracePrintFunction tracePrint();
    static void defaultTracePrint(int, int, const char* format, ...) __attribute__((format(printf, 3, 4)));

    ZEBXMLParser() = default;
    virtual ~ZEBXMLParser() = default;

    const std::string& version() const { return m_version; }
    const std::string& encoding() const { return m_encoding; }

    bool getContentLine(ZEBText& stream, std::string& line);
    bool ensureText(ZEBText& stream, std::string& pending, std::string& line);
    bool readDeclaration(ZEBText& stream, std::string& pending);
    bool nextStartTag(ZEBText& stream, std::string& tag, std::string& pending);
    bool peekStartTag(const std::string& name, ZEBText& stream, std::string& pending);
    bool readTagText(ZEBText& stream, std::string& pending, std::string& attributeText);
    // True when content follows; ok false for a malformed tag end.
    bool checkTagEnd(std::string& pending, bool& ok);
    bool readText(ZEBText& stream, std::string& value, std::string& pending);
    bool readLong(ZEBText& stream, std::int32_t& value, std::string& pending);
    bool readUnsigned(ZEBText& stream, std::uint32_t& value, std::string& pending, int base);
    bool readDouble(ZEBText& stream, double& value, std::string& pending);
    bool readBool(ZEBText& stream, bool& value, std::string& pending);
    bool readEndTag(const std::string& name, ZEBText& stream, std::string& pending);
    bool skipElement(const std::string& name, ZEBText& stream, std::string& pending);

    // Text helpers shared with the writer.
    static std::string escape(const char* text);
    static std::string decode(const std::string& text);
    static void trimLeft(std::string& text);

private:
    bool readLine(ZEBText& stream, std::string& line);
    bool firstToken(ZEBText& stream, std::string& pending, std::string& token);
    // The pending text, else the next line, that starts with a tag; lines before it are passed over.
    bool nextTagLine(ZEBText& stream, std::string& pending, std::string& line);

    std::string m_version = "1.0";
    std::string m_encoding = "UTF-8";
    std::string m_token;
};
