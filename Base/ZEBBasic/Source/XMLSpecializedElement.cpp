#include "Base/ZEBBasic/Source/XMLSpecializedElement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

namespace {

// A value outside the element's range is a programming or data fault: report it and pin the
// value to the nearer bound so that what is written or read stays usable.
template <typename T> void clampReported(T& value, T minimum, T maximum) {
    if (value < minimum) {
        ZEB_ASSERT_FAILED();
        value = minimum;
    } else if (value > maximum) {
        ZEB_ASSERT_FAILED();
        value = maximum;
    }
}

} // namespace

// ---- string ----------------------------------------------------------------------------

XMLStringElement::XMLStringElement(const ZEBString& tag, ZEBString* value, bool mandatory)
    : XMLStringElement(tag, value, 200, mandatory) {}

XMLStringElement::XMLStringElement(const ZEBString& tag, ZEBString* value, std::int32_t maxLength,
                                   bool mandatory)
    : XMLElement(tag, mandatory), m_maxLength(maxLength), m_value(value) {
    m_inlineValue = true;
}

bool XMLStringElement::hasData() {
    return m_value != nullptr && !m_value->isEmpty();
}

bool XMLStringElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    if (m_value->length() >= m_maxLength) {
        const ZEBString cut = m_value->left(m_maxLength - 1);
        writeEscaped(stream, cut.text());
    } else {
        writeEscaped(stream, m_value->text());
    }
    return true;
}

bool XMLStringElement::readContent(ZEBText& stream, std::string& pending) {
    std::string text;
    if (!m_parser.readText(stream, text, pending)) {
        return false;
    }
    if (static_cast<std::int32_t>(text.size()) >= m_maxLength) {
        text.erase(static_cast<std::size_t>(m_maxLength > 0 ? m_maxLength - 1 : 0));
    }
    if (m_value != nullptr) {
        *m_value = text.c_str();
    }
    return true;
}

// ---- long --------------------------------------------------------------------------------

XMLLongElement::XMLLongElement(const ZEBString& tag, std::int32_t* value, bool mandatory)
    : XMLElement(tag, mandatory), m_value(value) {
    m_inlineValue = true;
}

bool XMLLongElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    std::int32_t value = *m_value;
    clampReported(value, m_minimum, m_maximum);
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    stream.writeText(text, false);
    return true;
}

bool XMLLongElement::readContent(ZEBText& stream, std::string& pending) {
    std::int32_t scratch = 0;
    std::int32_t& target = m_value != nullptr ? *m_value : scratch;
    if (!m_parser.readLong(stream, target, pending)) {
        return false;
    }
    clampReported(target, m_minimum, m_maximum);
    return true;
}

// ---- unsigned long -----------------------------------------------------------------------

XMLUnsignedLongElement::XMLUnsignedLongElement(const ZEBString& tag, std::uint32_t* value, bool mandatory)
    : XMLElement(tag, mandatory), m_value(value) {
    m_inlineValue = true;
}

bool XMLUnsignedLongElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    std::uint32_t value = *m_value;
    clampReported(value, m_minimum, m_maximum);
    char text[32];
    std::snprintf(text, sizeof text, m_base == 16 ? "%lx" : "%lu", static_cast<unsigned long>(value));
    stream.writeText(text, false);
    return true;
}

bool XMLUnsignedLongElement::readContent(ZEBText& stream, std::string& pending) {
    std::uint32_t scratch = 0;
    std::uint32_t& target = m_value != nullptr ? *m_value : scratch;
    if (!m_parser.readUnsigned(stream, target, pending, m_base)) {
        return false;
    }
    clampReported(target, m_minimum, m_maximum);
    return true;
}

// ---- float ---------------------------------------------------------------------------------

XMLFloatElement::XMLFloatElement(const ZEBString& tag, double* value, bool mandatory)
    : XMLElement(tag, mandatory), m_value(value) {
    m_inlineValue = true;
}

ZEBString XMLFloatElement::formatValue(double value) {
    const double magnitude = std::fabs(value);
    ZEBString text;
    if (magnitude >= 0.1 || magnitude < 1e-6) {
        text.format("%.3lf", value);
    } else if (magnitude < 0.0001) {
        text = ZEBString::formatExponent(value, 3);
    } else {
        text.format("%.6lf", value);
    }
    return text;
}

bool XMLFloatElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    stream.writeText(formatValue(*m_value).text(), false);
    return true;
}

bool XMLFloatElement::readContent(ZEBText& stream, std::string& pending) {
    double scratch = 0;
    return m_parser.readDouble(stream, m_value != nullptr ? *m_value : scratch, pending);
}

// ---- bool ----------------------------------------------------------------------------------

XMLBoolElement::XMLBoolElement(const ZEBString& tag, bool* value, bool numericStyle, bool mandatory)
    : XMLElement(tag, mandatory), m_value(value), m_numericStyle(numericStyle) {
    m_inlineValue = true;
}

bool XMLBoolElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    if (m_numericStyle) {
        stream.writeText(*m_value ? "1" : "0", false);
    } else {
        stream.writeText(*m_value ? "true" : "false", false);
    }
    return true;
}

bool XMLBoolElement::readContent(ZEBText& stream, std::string& pending) {
    bool scratch = false;
    return m_parser.readBool(stream, m_value != nullptr ? *m_value : scratch, pending);
}

// ---- enum ----------------------------------------------------------------------------------

XMLEnumElement::XMLEnumElement(const ZEBString& tag, std::int32_t* index, ZEBVector<ZEBString>* names,
                               bool mandatory)
    : XMLStringElement(tag, nullptr, 200, mandatory), m_index(index), m_names(names) {
    m_value = &m_text;
}

bool XMLEnumElement::writeContent(ZEBText& stream, bool indent, std::int32_t depth) {
    if (m_index == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    if (m_names != nullptr && *m_index >= 0 && *m_index < m_names->size()) {
        m_text = (*m_names)[*m_index];
        return XMLStringElement::writeContent(stream, indent, depth);
    }
    return true;
}

bool XMLEnumElement::readContent(ZEBText& stream, std::string& pending) {
    const bool result = XMLStringElement::readContent(stream, pending);
    if (m_index == nullptr) {
        return true;
    }
    if (m_names != nullptr) {
        for (int i = 0; i < m_names->size(); ++i) {
            if ((*m_names)[i] == m_text) {
                *m_index = i;
                return result;
            }
        }
    }
    *m_index = -1;
    if (!m_warned) {
        m_warned = true;
        ZEB_ASSERT_FAILED();
    }
    return result;
}

// ---- duration ------------------------------------------------------------------------------

XMLDurationElement::XMLDurationElement(const ZEBString& tag, std::int32_t* seconds, bool mandatory)
    : XMLLongElement(tag, seconds, mandatory) {}

bool XMLDurationElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    const long value = *m_value;
    const long a = value < 0 ? -value : value;
    char text[64];
    std::snprintf(text, sizeof text, "%sPT%ldH%ldM%ldS", value < 0 ? "-" : "", a / 3600, (a % 3600) / 60,
                  a % 60);
    stream.writeText(text, false);
    return true;
}

namespace {
// The number at the start of the text after the last occurrence of letter.
bool numberAfterLast(const std::string& text, char letter, long& out) {
    const auto at = text.rfind(letter);
    if (at == std::string::npos) {
        return false;
    }
    const char* start = text.c_str() + at + 1;
    char* end = nullptr;
    out = std::strtol(start, &end, 10);
    return end != start;
}
} // namespace

bool XMLDurationElement::readContent(ZEBText& stream, std::string& pending) {
    std::string text;
    if (!m_parser.readText(stream, text, pending)) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    long hours = 0;
    long minutes = 0;
    long seconds = 0;
    if (!numberAfterLast(text, 'T', hours) || !numberAfterLast(text, 'H', minutes) ||
        !numberAfterLast(text, 'M', seconds)) {
        return false;
    }
    long total = hours * 3600 + minutes * 60 + seconds;
    if (!text.empty() && text[0] == '-') {
        total = -total;
    }
    if (m_value != nullptr) {
        *m_value = static_cast<std::int32_t>(total);
    }
    return true;
}

// ---- string group --------------------------------------------------------------------------

XMLStringElementGroup::XMLStringElementGroup(const ZEBString& tag, ZEBVector<ZEBString>* values,
                                             std::int32_t maxLength, bool mandatory)
    : XMLElement(tag, mandatory), m_values(values), m_element(tag, nullptr, maxLength, mandatory) {
    m_transparent = true;
    if (values == nullptr) {
        ZEB_ASSERT_FAILED();
    }
}

XMLStringElementGroup::XMLStringElementGroup(const ZEBString& tag, ZEBVector<ZEBString>* values,
                                             bool mandatory)
    : XMLStringElementGroup(tag, values, 200, mandatory) {}

bool XMLStringElementGroup::writeContent(ZEBText& stream, bool indent, std::int32_t depth) {
    if (m_values == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    for (int i = 0; i < m_values->size(); ++i) {
        if (!(*m_values)[i].isEmpty()) {
            m_element.setValue(&(*m_values)[i]);
            m_element.write(stream, indent, depth + 1);
        }
    }
    m_element.setValue(nullptr);
    return true;
}

bool XMLStringElementGroup::readContent(ZEBText& stream, std::string& pending) {
    if (!m_parser.peekStartTag(m_tag.text(), stream, pending)) {
        return !m_mandatory;
    }
    if (m_values == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    for (int i = 0; i < m_values->size(); ++i) {
        (*m_values)[i].clear();
    }
    int index = 0;
    do {
        if (index < m_values->size()) {
            m_element.setValue(&(*m_values)[index]);
        } else {
            ZEB_ASSERT_FAILED();
            m_element.setValue(&m_scratch);
        }
        const bool ok = m_element.readElement(stream, pending);
        m_element.setValue(nullptr);
        if (!ok) {
            return false;
        }
        ++index;
    } while (m_parser.peekStartTag(m_tag.text(), stream, pending));
    return true;
}

// ---- date ----------------------------------------------------------------------------------

XMLDateElement::XMLDateElement(const ZEBString& tag, ZEBDateTime* value, bool mandatory)
    : XMLElement(tag, mandatory, mandatory), m_value(value) {
    m_inlineValue = true;
}

void XMLDateElement::setValue(ZEBDateTime* value) {
    m_value = value;
    m_enabled = value != nullptr && (value->days() != 0 || value->milliseconds() / 1000 != 0);
}

bool XMLDateElement::writeContent(ZEBText& stream, bool, std::int32_t) {
    if (m_value == nullptr) {
        ZEB_ASSERT_FAILED();
        return true;
    }
    CalendarTime time;
    m_value->toCalendarTime(time);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%.2d-%.2d", time.year, time.month, time.day);
    stream.writeText(text, false);
    return true;
}

bool XMLDateElement::readContent(ZEBText& stream, std::string& pending) {
    std::string text;
    if (!m_parser.readText(stream, text, pending)) {
        return false;
    }
    if (m_value == nullptr) {
        return true;
    }
    long parts[3] = {};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        while (*p == '-') {
            ++p;
        }
        char* end = nullptr;
        parts[i] = std::strtol(p, &end, 10);
        if (end == p) {
            return false;
        }
        p = end;
    }
    CalendarTime time;
    time.year = static_cast<std::uint16_t>(parts[0]);
    time.month = static_cast<std::uint16_t>(parts[1]);
    time.day = static_cast<std::uint16_t>(parts[2]);
    const long seconds = time.toSeconds();
    if (seconds < 0) {
        return false;
    }
    // Through the seconds, so that an out-of-range day rolls over into the next month.
    CalendarTime rolled;
    rolled.fromSeconds(seconds);
    m_value->set(rolled);
    m_enabled = true;
    return true;
}
