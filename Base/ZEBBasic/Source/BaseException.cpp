#include "Base/ZEBBasic/Source/BaseException.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

namespace zeb::exception {

// ---------------------------------------------------------------- MessageBuilder

MessageBuilder::MessageBuilder(std::size_t reserved) : m_scratch{} {
    m_text.reserve(reserved);
}

MessageBuilder::MessageBuilder(const char* text) : m_text(text != nullptr ? text : "null"), m_scratch{} {}

MessageBuilder::MessageBuilder(const std::string& text) : m_text(text), m_scratch{} {}

template <class V> MessageBuilder& MessageBuilder::appendNumber(const char* format, V value) {
    // snprintf cuts the text at 49 characters and always terminates it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(m_scratch, sizeof(m_scratch), format, value);
#pragma GCC diagnostic pop
    m_text += m_scratch;
    return *this;
}

MessageBuilder& MessageBuilder::operator<<(const char* text) {
    m_text += text != nullptr ? text : "null";
    return *this;
}
MessageBuilder& MessageBuilder::operator<<(char c) {
    m_text += c;
    return *this;
}
MessageBuilder& MessageBuilder::operator<<(const std::string& text) {
    m_text += text;
    return *this;
}
MessageBuilder& MessageBuilder::operator<<(int value) {
    return appendNumber("%d", value);
}
MessageBuilder& MessageBuilder::operator<<(unsigned value) {
    return appendNumber("%u", value);
}
MessageBuilder& MessageBuilder::operator<<(unsigned short value) {
    return appendNumber("%u", unsigned{value});
}
MessageBuilder& MessageBuilder::operator<<(bool value) {
    m_text += value ? "true" : "false";
    return *this;
}
MessageBuilder& MessageBuilder::operator<<(long value) {
    return appendNumber("%ld", value);
}
MessageBuilder& MessageBuilder::operator<<(unsigned long value) {
    return appendNumber("%lu", value);
}
MessageBuilder& MessageBuilder::operator<<(long long value) {
    return appendNumber("%lld", value);
}
MessageBuilder& MessageBuilder::operator<<(unsigned long long value) {
    return appendNumber("%llu", value);
}

MessageBuilder& MessageBuilder::append(unsigned value, const char* format) {
    return appendNumber(format, value);
}
MessageBuilder& MessageBuilder::append(int value, const char* format) {
    return appendNumber(format, value);
}
MessageBuilder& MessageBuilder::append(unsigned long long value, const char* format) {
    return appendNumber(format, value);
}
MessageBuilder& MessageBuilder::append(unsigned short value, const char* format) {
    return appendNumber(format, unsigned{value});
}

// ---------------------------------------------------------------- BaseException

BaseException::BaseException(const char* file, int line, const char* message)
    : m_file(file != nullptr ? file : ""), m_line(line), m_message(message != nullptr ? message : "") {}

void BaseException::describeLocation(MessageBuilder& builder) const {
    if (m_file.empty()) {
        return;
    }
    std::size_t cut = m_file.find_last_of("\\/");
    const char* name = cut == std::string::npos ? m_file.c_str() : m_file.c_str() + cut + 1;
    builder << name << "(" << static_cast<int>(m_line) << "):";
}

void BaseException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
}

const char* BaseException::what() const noexcept {
    if (!m_cached) {
        try {
            MessageBuilder builder(100);
            describe(builder);
            const std::string& text = builder.toString();
            std::shared_ptr<char[]> copy(new char[text.size() + 1]);
            std::memcpy(copy.get(), text.c_str(), text.size() + 1);
            m_cached = std::move(copy);
        } catch (...) {
            return m_message.c_str();
        }
    }
    return m_cached.get();
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        std::string name(demangled);
        std::free(demangled);
        return name;
    }
    std::free(demangled);
    return type.name();
}

void appendStackTrace(std::string& text, const void*, int) {
    text += "Not supported for Win32";
}

// ---------------------------------------------------------------- descriptions

#define ZEB_MESSAGE_DESCRIBE(Name)                                                                           \
    void Name::describe(MessageBuilder& builder) const {                                                     \
        describeLocation(builder);                                                                           \
        builder << " " << message() << ".";                                                                  \
    }

ZEB_MESSAGE_DESCRIBE(IllegalStateException)
ZEB_MESSAGE_DESCRIBE(NotSupportedOperationException)
ZEB_MESSAGE_DESCRIBE(NoSuchElementException)
ZEB_MESSAGE_DESCRIBE(RequestTimeoutException)
ZEB_MESSAGE_DESCRIBE(InvalidIteratorException)

#undef ZEB_MESSAGE_DESCRIBE

void FileInaccessibleException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " Could not open \"" << message() << "\".";
}

void NoSuchArgumentException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " Missing argument '" << m_argument << "'.";
}

void ParseException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    describeDetail(builder);
}

void ParseException::describeDetail(MessageBuilder& builder) const {
    builder << " Parse failure around position (" << static_cast<int>(m_position) << "): " << m_text << ".";
}

void FileParseException::describeDetail(MessageBuilder& builder) const {
    builder << " Error parsing '" << m_parsedFile << "' around (" << static_cast<int>(m_parsedLine) << ", "
            << static_cast<int>(m_parsedColumn) << "): " << text() << ".";
}

} // namespace zeb::exception

namespace zeb::util {

using zeb::exception::MessageBuilder;

void PropertyException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " Property '" << m_name << "'.";
}

void NoSuchPropertyException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " "
            << "Property '" << propertyName() << "' does not exist.";
}

void BadPropertyTypeException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " "
            << "Requested property type is '" << zeb::exception::readableTypeName(*m_requested)
            << "', but actual type is '" << zeb::exception::readableTypeName(*m_actual) << "'.";
}

} // namespace zeb::util

namespace zeb::assert {

void AssertionFailure::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << message();
}

void AssertTrueFailure::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << "Assert true failure."
            << " '" << variableName() << "' must be true.";
}

void AssertNullFailure::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << "Assert null failure."
            << " '" << variableName() << "' must be null.";
}

void AssertNotNullFailure::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << "Assert not null failure."
            << " '" << variableName() << "' must not be null.";
}

} // namespace zeb::assert
