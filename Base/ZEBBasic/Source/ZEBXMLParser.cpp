#include "Base/ZEBBasic/Source/ZEBXMLParser.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBBasic/Source/ZEBTokenizer.h"

namespace {
// Swapped by the logging side while readers may be tracing on other threads.
std::atomic<ZEBXMLParser::TracePrintFunction> s_tracePrint{&ZEBXMLParser::defaultTracePrint};

bool isTokenSeparator(char c) {
    return c == '<' || c == '>' || c == '/' || c == ' ' || c == '\t';
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The first token of the line and the position after it; false when the line has none.
bool splitFirstToken(const std::string& line, std::string& token, std::size_t& after) {
    std::size_t i = 0;
    while (i < line.size() && isTokenSeparator(line[i])) {
        ++i;
    }
    if (i == line.size()) {
        return false;
    }
    std::size_t j = i;
    while (j < line.size() && !isTokenSeparator(line[j])) {
        ++j;
    }
    token = line.substr(i, j - i);
    after = j;
    return true;
}

} // namespace

void ZEBXMLParser::trimLeft(std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    text.erase(0, i);
}

std::string ZEBXMLParser::escape(const char* text) {
    std::string out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        switch (*p) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.push_back(*p);
        }
    }
    return out;
}

std::string ZEBXMLParser::decode(const std::string& text) {
    if (text.find('&') == std::string::npos) {
        return text;
    }
    static const struct {
        const char* entity;
        char ch;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& e : kEntities) {
                if (text.compare(i, std::strlen(e.entity), e.entity) == 0) {
                    out.push_back(e.ch);
                    i += std::strlen(e.entity);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out.push_back(text[i++]);
        }
    }
    return out;
}

bool ZEBXMLParser::readLine(ZEBText& stream, std::string& line) {
    // Lines are read with their line end, so that an empty line is told from the end of the
    // data by every stream; the end (LF, CR LF) is then dropped.
    ZEBString text;
    if (!stream.readLine(text, true)) {
        return false;
    }
    line = text.text();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return true;
}

bool ZEBXMLParser::getContentLine(ZEBText& stream, std::string& line) {
    while (true) {
        if (!readLine(stream, line)) {
            return false;
        }
        for (char& c : line) {
            if (c == '\t') {
                c = ' ';
            }
        }
        trimLeft(line);
        if (line.empty()) {
            continue;
        }
        const auto open = line.find("<!--");
        if (open != std::string::npos) {
            std::string before = line.substr(0, open);
            std::string rest = line.substr(open + 4);
            auto close = rest.find("-->");
            while (close == std::string::npos) {
                if (!readLine(stream, rest)) {
                    return false;
                }
                close = rest.find("-->");
            }
            line = before + rest.substr(close + 3);
            trimLeft(line);
            if (line.empty()) {
                continue;
            }
        }
        return true;
    }
}

bool ZEBXMLParser::ensureText(ZEBText& stream, std::string& pending, std::string& line) {
    trimLeft(pending);
    if (pending.empty()) {
        return getContentLine(stream, line);
    }
    line = pending;
    pending.clear();
    return true;
}

bool ZEBXMLParser::nextTagLine(ZEBText& stream, std::string& pending, std::string& line) {
    if (!ensureText(stream, pending, line)) {
        return false;
    }
    while (line.empty() || line[0] != '<') {
        if (!getContentLine(stream, line)) {
            return false;
        }
    }
    return true;
}

bool ZEBXMLParser::readDeclaration(ZEBText& stream, std::string& pending) {
    std::string line;
    if (!ensureText(stream, pending, line)) {
        return false;
    }
    const auto open = line.find("<?");
    if (open == std::string::npos) {
        return false;
    }
    std::string declaration = line.substr(open + 2);
    auto close = declaration.find("?>");
    while (close == std::string::npos) {
        std::string more;
        if (!getContentLine(stream, more)) {
            return false;
        }
        declaration += " " + more;
        close = declaration.find("?>");
    }
    pending = declaration.substr(close + 2);
    declaration.erase(close);
    std::vector<std::string> tokens;
    ZEBTokenizer words(declaration.c_str(), " =\"\t", 0);
    for (ZEBString word; words.next(word);) {
        tokens.emplace_back(word.text());
    }
    if (tokens.empty() || tokens[0] != "xml") {
        return false;
    }
    bool versionOk = false;
    bool encodingOk = false;
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i] == "version") {
            versionOk = tokens[i + 1] == m_version;
        } else if (tokens[i] == "encoding") {
            std::string value = tokens[i + 1];
            for (char& c : value) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            encodingOk = value == m_encoding;
        }
    }
    return versionOk && encodingOk;
}

bool ZEBXMLParser::nextStartTag(ZEBText& stream, std::string& tag, std::string& pending) {
    std::string line;
    if (!nextTagLine(stream, pending, line)) {
        return false;
    }
    if (startsWith(line, "</")) {
        pending = line;
        return false;
    }
    std::size_t after = 0;
    if (!splitFirstToken(line, tag, after)) {
        return false;
    }
    pending = line.substr(after);
    trimLeft(pending);
    return true;
}

bool ZEBXMLParser::peekStartTag(const std::string& name, ZEBText& stream, std::string& pending) {
    std::string line;
    if (!nextTagLine(stream, pending, line)) {
        return false;
    }
    std::string tag;
    std::size_t after = 0;
    if (startsWith(line, "</") || !splitFirstToken(line, tag, after) || tag != name) {
        pending = line;
        return false;
    }
    pending = line.substr(after);
    trimLeft(pending);
    return true;
}

bool ZEBXMLParser::readTagText(ZEBText& stream, std::string& pending, std::string& attributeText) {
    auto cut = [](const std::string& text, std::size_t close, std::string& before, std::string& rest) {
        std::size_t end = close;
        if (end > 0 && text[end - 1] == '/') {
            --end;
        }
        before = text.substr(0, end);
        rest = text.substr(end);
    };
    auto close = pending.find('>');
    if (close != std::string::npos) {
        std::string rest;
        cut(pending, close, attributeText, rest);
        pending = rest;
        trimLeft(attributeText);
        return true;
    }
    attributeText = pending;
    trimLeft(attributeText);
    std::string line;
    while (getContentLine(stream, line)) {
        close = line.find('>');
        if (close == std::string::npos) {
            attributeText += " " + line;
            continue;
        }
        std::string before;
        cut(line, close, before, pending);
        attributeText += " " + before;
        return true;
    }
    return false;
}

bool ZEBXMLParser::checkTagEnd(std::string& pending, bool& ok) {
    ok = true;
    if (startsWith(pending, "/>")) {
        pending.erase(0, 2);
        return false;
    }
    if (pending.find('>') != std::string::npos) {
        if (!pending.empty() && pending[0] == '>') {
            pending.erase(0, 1);
        }
        return true;
    }
    ZEB_ASSERT_FAILED();
    ok = false;
    return false;
}

bool ZEBXMLParser::readText(ZEBText& stream, std::string& value, std::string& pending) {
    std::string line;
    if (!ensureText(stream, pending, line)) {
        return false;
    }
    if (!line.empty() && line[0] == '<') {
        value.clear();
        pending = line;
        return true;
    }
    const auto end = line.find("</");
    if (end == std::string::npos) {
        return false;
    }
    value = decode(line.substr(0, end));
    pending = line.substr(end);
    return true;
}

bool ZEBXMLParser::firstToken(ZEBText& stream, std::string& pending, std::string& token) {
    std::string line;
    if (!ensureText(stream, pending, line)) {
        return false;
    }
    std::size_t after = 0;
    if (!splitFirstToken(line, token, after)) {
        return false;
    }
    pending = line.substr(after);
    trimLeft(pending);
    return true;
}

bool ZEBXMLParser::readLong(ZEBText& stream, std::int32_t& value, std::string& pending) {
    std::string token;
    if (!firstToken(stream, pending, token)) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(token.c_str(), &end, 0);
    if (end == token.c_str() || *end != '\0') {
        return false;
    }
    value = v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v));
    return true;
}

bool ZEBXMLParser::readUnsigned(ZEBText& stream, std::uint32_t& value, std::string& pending, int base) {
    std::string token;
    if (!firstToken(stream, pending, token)) {
        return false;
    }
    if (!token.empty() && token[0] == '-') {
        return false;
    }
    char* end = nullptr;
    const unsigned long long v = std::strtoull(token.c_str(), &end, base);
    if (end == token.c_str() || *end != '\0') {
        return false;
    }
    value = v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
    return true;
}

bool ZEBXMLParser::readDouble(ZEBText& stream, double& value, std::string& pending) {
    std::string token;
    if (!firstToken(stream, pending, token)) {
        return false;
    }
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0') {
        return false;
    }
    value = v;
    return true;
}

bool ZEBXMLParser::readBool(ZEBText& stream, bool& value, std::string& pending) {
    std::string token;
    if (!firstToken(stream, pending, token)) {
        return false;
    }
    if (token == "true" || token == "1") {
        value = true;
        return true;
    }
    if (token == "false" || token == "0") {
        value = false;
        return true;
    }
    return false;
}

bool ZEBXMLParser::readEndTag(const std::string& name, ZEBText& stream, std::string& pending) {
    std::string line;
    if (!nextTagLine(stream, pending, line)) {
        return false;
    }
    if (!startsWith(line, "</")) {
        pending = line;
        return false;
    }
    std::string tag;
    std::size_t after = 0;
    if (!splitFirstToken(line, tag, after) || tag != name) {
        return false;
    }
    pending = line.substr(after);
    trimLeft(pending);
    if (!pending.empty() && pending[0] == '>') {
        pending.erase(0, 1);
    }
    trimLeft(pending);
    return true;
}

bool ZEBXMLParser::skipElement(const std::string& name, ZEBText& stream, std::string& pending) {
    const std::string endTag = "</" + name + ">";
    auto at = pending.find(endTag);
    if (at != std::string::npos) {
        pending.erase(0, at);
        return readEndTag(name, stream, pending);
    }
    std::string line;
    while (readLine(stream, line)) {
        at = line.find(endTag);
        if (at != std::string::npos) {
            pending = line.substr(at);
            return readEndTag(name, stream, pending);
        }
    }
    pending.clear();
    return false;
}

void ZEBXMLParser::setTracePrint(TracePrintFunction hook) {
    s_tracePrint.store(hook != nullptr ? hook : &ZEBXMLParser::defaultTracePrint);
}

ZEBXMLParser::TracePrintFunction ZEBXMLParser::tracePrint() {
    return s_tracePrint.load();
}

void ZEBXMLParser::defaultTracePrint(int, int, const char* format, ...) {
    char text[kTraceTextLength + 1];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    zeb::consolePrintf("%s", text);
}
