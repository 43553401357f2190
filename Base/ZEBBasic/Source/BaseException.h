#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace zeb::exception {

// Builds exception texts; a formatted number is cut at 49 characters.
class MessageBuilder {
public:
    explicit MessageBuilder(std::size_t reserved = 0);
    explicit MessageBuilder(const char* text);
    explicit MessageBuilder(const std::string& text);

    MessageBuilder& operator<<(const char* text);
    MessageBuilder& operator<<(char c);
    MessageBuilder& operator<<(const std::string& text);
    MessageBuilder& operator<<(int value);
    MessageBuilder& operator<<(unsigned value);
    MessageBuilder& operator<<(unsigned short value);
    MessageBuilder& operator<<(bool value);
    MessageBuilder& operator<<(long value);
    MessageBuilder& operator<<(unsigned long value);
    MessageBuilder& operator<<(long long value);
    MessageBuilder& operator<<(unsigned long long value);

    MessageBuilder& append(unsigned value, const char* format = "%u");
    MessageBuilder& append(int value, const char* format = "%d");
    MessageBuilder& append(unsigned long long value, const char* format = "%llu");
    MessageBuilder& append(unsigned short value, const char* format = "%u");

    const std::string& toString() const { return m_text; }

private:
    template <class V> MessageBuilder& appendNumber(const char* format, V value);

    std::string m_text;
    char m_scratch[50];
};

// Root of the framework's exceptions. what() is the location ("<base name>(<line>):")
// followed by the class's description; it is built once and cached.
class BaseException : public virtual std::exception {
public:
    BaseException(const char* file, int line, const char* message);
    ~BaseException() override = default;

    const char* what() const noexcept override;
    // Appends the class's description; the base version appends the location only.
    virtual void describe(MessageBuilder& builder) const;

    const char* file() const { return m_file.c_str(); }
    std::int32_t line() const { return m_line; }
    const char* message() const { return m_message.c_str(); }

protected:
    // Only for classes that take over the location of another exception afterwards.
    BaseException() = default;
    void describeLocation(MessageBuilder& builder) const;

private:
    std::string m_file;
    std::int32_t m_line = 0;
    std::string m_message;
    mutable std::shared_ptr<char[]> m_cached;
};

// The readable name of a run-time type record.
std::string readableTypeName(const std::type_info& type);

// Appends the text of captured stack frames.
void appendStackTrace(std::string& text, const void* frames, int count);

#define ZEB_DECLARE_MESSAGE_EXCEPTION(Name)                                                                  \
    class Name : public virtual BaseException {                                                              \
    public:                                                                                                  \
        Name(const char* file, int line, const char* message) : BaseException(file, line, message) {}        \
        Name(const char* file, int line, const std::string& message)                                         \
            : BaseException(file, line, message.c_str()) {}                                                  \
        void describe(MessageBuilder& builder) const override;                                               \
    }

// Each describes itself as the location, a blank, the message and a period.
ZEB_DECLARE_MESSAGE_EXCEPTION(IllegalStateException);
ZEB_DECLARE_MESSAGE_EXCEPTION(NotSupportedOperationException);
ZEB_DECLARE_MESSAGE_EXCEPTION(NoSuchElementException);
ZEB_DECLARE_MESSAGE_EXCEPTION(RequestTimeoutException);
ZEB_DECLARE_MESSAGE_EXCEPTION(InvalidIteratorException);

#undef ZEB_DECLARE_MESSAGE_EXCEPTION

// A file that could not be opened; the file name is the message.
class FileInaccessibleException : public virtual BaseException {
public:
    FileInaccessibleException(const char* file, int line, const std::string& fileName)
        : BaseException(file, line, fileName.c_str()) {}
    void describe(MessageBuilder& builder) const override;
};

class NoSuchArgumentException : public virtual BaseException {
public:
    NoSuchArgumentException(const char* file, int line, const std::string& argument)
        : BaseException(file, line, "Missing argument"), m_argument(argument) {}
    void describe(MessageBuilder& builder) const override;
    const std::string& argument() const { return m_argument; }

private:
    std::string m_argument;
};

class ParseException : public virtual BaseException {
public:
    ParseException(const char* file, int line, long position, const std::string& text)
        : BaseException(file, line, "Parse exception"), m_position(static_cast<std::int32_t>(position)),
          m_text(text) {}
    // The location followed by describeDetail.
    void describe(MessageBuilder& builder) const override;
    virtual void describeDetail(MessageBuilder& builder) const;
    std::int32_t position() const { return m_position; }
    const std::string& text() const { return m_text; }

private:
    std::int32_t m_position;
    std::string m_text;
};

// A parse error that names the parsed file, its line and column.
class FileParseException : public ParseException {
public:
    FileParseException(const char* file, long line, long position, const std::string& message,
                       const std::string& parsedFile, long parsedLine, long parsedColumn)
        : BaseException(file, static_cast<int>(line), "Parse exception"),
          ParseException(file, static_cast<int>(line), position, message), m_parsedFile(parsedFile),
          m_parsedLine(static_cast<std::int32_t>(parsedLine)),
          m_parsedColumn(static_cast<std::int32_t>(parsedColumn)) {}
    void describeDetail(MessageBuilder& builder) const override;
    const std::string& parsedFile() const { return m_parsedFile; }
    std::int32_t parsedLine() const { return m_parsedLine; }
    std::int32_t parsedColumn() const { return m_parsedColumn; }

private:
    std::string m_parsedFile;
    std::int32_t m_parsedLine;
    std::int32_t m_parsedColumn;
};

// Adds a stack trace to the text of the exception it decorates. The platform's capture
// yields no frames here.
template <class T> class StackTraceDecorator : public T {
public:
    static constexpr int kMaxFrames = 100;

    template <class... Args>
    requires(!(sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, StackTraceDecorator> &&
                                        ...))) explicit StackTraceDecorator(Args&&... args)
        : T(args...) {
        if constexpr (std::is_base_of_v<BaseException, T>) {
            // The virtual base is initialised by this class, not by T: take T's location over.
            T original(std::forward<Args>(args)...);
            static_cast<BaseException&>(*this) = static_cast<const BaseException&>(original);
        }
        captureFrames();
    }
    StackTraceDecorator(const StackTraceDecorator& other) : StackTraceDecorator(CopyTag{}, other) {}

    const char* what() const noexcept override {
        if (!m_cached) {
            try {
                std::string text = T::what();
                text += " Stack trace = ";
                appendStackTrace(text, m_frames, m_frameCount);
                m_cached = std::make_shared<std::string>(std::move(text));
            } catch (...) {
                return T::what();
            }
        }
        return m_cached->c_str();
    }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }
    int frameCount() const { return m_frameCount; }

private:
    struct CopyTag {};
    // Takes over the text and the frames; the cached text is built anew.
    StackTraceDecorator(CopyTag, const StackTraceDecorator& other) : T(other) {
        if constexpr (std::is_base_of_v<BaseException, T>) {
            static_cast<BaseException&>(*this) = static_cast<const BaseException&>(other);
        }
        m_text = other.m_text;
        m_frameCount = other.m_frameCount;
        for (int i = 0; i < kMaxFrames; ++i) {
            m_frames[i] = other.m_frames[i];
        }
    }

    void captureFrames() { m_frameCount = 0; }

    std::string m_text;
    mutable std::shared_ptr<std::string> m_cached;
    std::int32_t m_frameCount = 0;
    void* m_frames[kMaxFrames] = {};
};

} // namespace zeb::exception

namespace zeb::util {

// A failure around a named property.
class PropertyException : public virtual zeb::exception::BaseException {
public:
    PropertyException(const char* file, int line, const std::string& name)
        : BaseException(file, line, ""), m_name(name) {}
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const std::string& propertyName() const { return m_name; }

private:
    std::string m_name;
};

class NoSuchPropertyException : public PropertyException {
public:
    NoSuchPropertyException(const char* file, int line, const std::string& name)
        : BaseException(file, line, ""), PropertyException(file, line, name) {}
    void describe(zeb::exception::MessageBuilder& builder) const override;
};

class BadPropertyTypeException : public PropertyException {
public:
    BadPropertyTypeException(const char* file, int line, const std::string& name,
                             const std::type_info& requested, const std::type_info& actual)
        : BaseException(file, line, ""), PropertyException(file, line, name), m_requested(&requested),
          m_actual(&actual) {}
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const std::type_info& requestedType() const { return *m_requested; }
    const std::type_info& actualType() const { return *m_actual; }

private:
    const std::type_info* m_requested;
    const std::type_info* m_actual;
};

} // namespace zeb::util

namespace zeb::assert {

using zeb::exception::BaseException;
using zeb::exception::MessageBuilder;

namespace detail {
template <class T> void writeValue(MessageBuilder& builder, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        builder << (value ? "1" : "0");
    } else {
        std::ostringstream stream;
        if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
            stream << static_cast<int>(value);
        } else {
            stream << value;
        }
        builder << stream.str();
    }
}
} // namespace detail

class AssertionFailure : public virtual BaseException {
public:
    AssertionFailure(const char* file, int line, const char* message = "Assertion failure.")
        : BaseException(file, line, message) {}
    void describe(MessageBuilder& builder) const override;
};

template <class T> class SingleVariableAssertionFailure : public AssertionFailure {
public:
    SingleVariableAssertionFailure(const char* file, int line, const std::string& name, const T& value,
                                   const char* message = "Assertion failure.")
        : BaseException(file, line, message), AssertionFailure(file, line, message), m_name(name),
          m_value(value) {}
    const std::string& variableName() const { return m_name; }
    const T& value() const { return m_value; }

private:
    std::string m_name;
    T m_value;
};

template <class T> class ThresholdAssertionFailure : public SingleVariableAssertionFailure<T> {
public:
    ThresholdAssertionFailure(const char* file, int line, const std::string& name, const T& value,
                              const T& threshold, const char* message = "Assertion failure.")
        : BaseException(file, line, message), SingleVariableAssertionFailure<T>(file, line, name, value,
                                                                                message),
          m_threshold(threshold) {}
    const T& threshold() const { return m_threshold; }

protected:
    // "<L><title> '<N>' <relation> <T>: <V>."
    void describeRelation(MessageBuilder& builder, const char* title, const char* relation) const {
        this->describeLocation(builder);
        builder << title << " '" << this->variableName() << "' " << relation << " ";
        detail::writeValue(builder, m_threshold);
        builder << ": ";
        detail::writeValue(builder, this->value());
        builder << ".";
    }

private:
    T m_threshold;
};

template <class T> class IntervalAssertionFailure : public SingleVariableAssertionFailure<T> {
public:
    IntervalAssertionFailure(const char* file, int line, const std::string& name, const T& value,
                             const T& lower, const T& upper, bool lowerOpen, bool upperOpen,
                             const char* message = "Assertion failure.")
        : BaseException(file, line, message), SingleVariableAssertionFailure<T>(file, line, name, value,
                                                                                message),
          m_lower(lower), m_upper(upper), m_lowerOpen(lowerOpen), m_upperOpen(upperOpen) {}
    const T& lower() const { return m_lower; }
    const T& upper() const { return m_upper; }
    bool lowerOpen() const { return m_lowerOpen; }
    bool upperOpen() const { return m_upperOpen; }

protected:
    void writeInterval(MessageBuilder& builder) const {
        builder << (m_lowerOpen ? "(" : "[");
        detail::writeValue(builder, m_lower);
        builder << ", ";
        detail::writeValue(builder, m_upper);
        builder << (m_upperOpen ? ")" : "]");
    }

private:
    T m_lower;
    T m_upper;
    bool m_lowerOpen;
    bool m_upperOpen;
};

#define ZEB_THRESHOLD_FAILURE(Name, Title, Relation)                                                         \
    template <class T> class Name : public ThresholdAssertionFailure<T> {                                    \
    public:                                                                                                  \
        Name(const char* file, int line, const std::string& name, const T& value, const T& threshold)        \
            : BaseException(file, line, "Assertion failure."), ThresholdAssertionFailure<T>(                 \
                                                                   file, line, name, value, threshold) {}    \
        void describe(MessageBuilder& builder) const override {                                              \
            this->describeRelation(builder, Title, Relation);                                                \
        }                                                                                                    \
    }

ZEB_THRESHOLD_FAILURE(AssertEqualFailure, "Assert equal failure.", "must be equal to");
ZEB_THRESHOLD_FAILURE(AssertGreaterFailure, "Assert greater failure.", "must be strictly greater than");
ZEB_THRESHOLD_FAILURE(AssertGreaterEqualFailure, "Assert greater equal failure.",
                      "must be greater or equal than");
ZEB_THRESHOLD_FAILURE(AssertLessFailure, "Assert less failure.", "must be strictly less than");
ZEB_THRESHOLD_FAILURE(AssertLessEqualFailure, "Assert Less Equal Failure", "must be less or equal than");

#undef ZEB_THRESHOLD_FAILURE

template <class T> class AssertNotEqualFailure : public ThresholdAssertionFailure<T> {
public:
    AssertNotEqualFailure(const char* file, int line, const std::string& name, const T& value,
                          const T& threshold)
        : BaseException(file, line, "Assertion failure."), ThresholdAssertionFailure<T>(file, line, name,
                                                                                        value, threshold) {}
    void describe(MessageBuilder& builder) const override {
        this->describeLocation(builder);
        builder << "Assert not equal failure."
                << " '" << this->variableName() << "' must not be equal to ";
        const T& t = this->threshold();
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) {
            builder << static_cast<long long>(t);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            builder << static_cast<unsigned long long>(t);
        } else {
            detail::writeValue(builder, t);
        }
        builder << ".";
    }
};

template <class T> class AssertIndexWithinBoundsFailure : public IntervalAssertionFailure<T> {
public:
    AssertIndexWithinBoundsFailure(const char* file, int line, const std::string& name, const T& value,
                                   const T& lower, const T& upper, bool lowerOpen, bool upperOpen)
        : BaseException(file, line, "Assertion failure."), IntervalAssertionFailure<T>(file, line, name,
                                                                                       value, lower, upper,
                                                                                       lowerOpen, upperOpen) {
    }
    void describe(MessageBuilder& builder) const override {
        this->describeLocation(builder);
        builder << "Assert index within bounds failure."
                << " Index '" << this->variableName() << "' must be in the interval ";
        this->writeInterval(builder);
        builder << ": ";
        detail::writeValue(builder, this->value());
        builder << ".";
    }
};

class AssertTrueFailure : public SingleVariableAssertionFailure<void*> {
public:
    AssertTrueFailure(const char* file, int line, const std::string& name)
        : BaseException(file, line, "Assertion failure."), SingleVariableAssertionFailure<void*>(
                                                               file, line, name, nullptr) {}
    void describe(MessageBuilder& builder) const override;
};

class AssertNullFailure : public SingleVariableAssertionFailure<void*> {
public:
    AssertNullFailure(const char* file, int line, const std::string& name)
        : BaseException(file, line, "Assertion failure."), SingleVariableAssertionFailure<void*>(
                                                               file, line, name, nullptr) {}
    void describe(MessageBuilder& builder) const override;
};

class AssertNotNullFailure : public SingleVariableAssertionFailure<void*> {
public:
    AssertNotNullFailure(const char* file, int line, const std::string& name)
        : BaseException(file, line, "Assertion failure."), SingleVariableAssertionFailure<void*>(
                                                               file, line, name, nullptr) {}
    void describe(MessageBuilder& builder) const override;
};

// Checking helpers: true when the check holds, otherwise they throw the failure of their
// kind.
inline bool assertNotNull(const volatile void* pointer, const char* name, const char* file, int line) {
    if (pointer == nullptr) {
        throw AssertNotNullFailure(file, line, name);
    }
    return true;
}
inline bool assertNull(const volatile void* pointer, const char* name, const char* file, int line) {
    if (pointer != nullptr) {
        throw AssertNullFailure(file, line, name);
    }
    return true;
}
inline bool assertTrue(bool condition, const char* name, const char* file, int line) {
    if (!condition) {
        throw AssertTrueFailure(file, line, name);
    }
    return true;
}
template <class T>
bool assertEqual(const T& value, const T& expected, const char* name, const char* file, int line) {
    if (!(value == expected)) {
        throw AssertEqualFailure<T>(file, line, name, value, expected);
    }
    return true;
}
template <class T>
bool assertNotEqual(const T& value, const T& other, const char* name, const char* file, int line) {
    if (value == other) {
        throw AssertNotEqualFailure<T>(file, line, name, value, other);
    }
    return true;
}
template <class T>
bool assertGreater(const T& value, const T& threshold, const char* name, const char* file, int line) {
    if (!(threshold < value)) {
        throw AssertGreaterFailure<T>(file, line, name, value, threshold);
    }
    return true;
}
template <class T>
bool assertGreaterEqual(const T& value, const T& threshold, const char* name, const char* file, int line) {
    if (value < threshold) {
        throw AssertGreaterEqualFailure<T>(file, line, name, value, threshold);
    }
    return true;
}
template <class T>
bool assertLess(const T& value, const T& threshold, const char* name, const char* file, int line) {
    if (!(value < threshold)) {
        throw AssertLessFailure<T>(file, line, name, value, threshold);
    }
    return true;
}
template <class T>
bool assertLessEqual(const T& value, const T& threshold, const char* name, const char* file, int line) {
    if (threshold < value) {
        throw AssertLessEqualFailure<T>(file, line, name, value, threshold);
    }
    return true;
}
// Index within [lower, upper).
template <class T>
bool assertIndexWithinBounds(const T& index, const T& lower, const T& upper, const char* name,
                             const char* file, int line) {
    if (index < lower || !(index < upper)) {
        throw AssertIndexWithinBoundsFailure<T>(file, line, name, index, lower, upper, false, true);
    }
    return true;
}

} // namespace zeb::assert

// Throws ExceptionClass(__FILE__, __LINE__, args...).
#define ZEB_THROW(ExceptionClass, ...) throw ExceptionClass(__FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

#define ZEB_REQUIRE_NOT_NULL(p) ::zeb::assert::assertNotNull((p), #p, __FILE__, __LINE__)
#define ZEB_REQUIRE_NULL(p) ::zeb::assert::assertNull((p), #p, __FILE__, __LINE__)
#define ZEB_REQUIRE_TRUE(c) ::zeb::assert::assertTrue(static_cast<bool>(c), #c, __FILE__, __LINE__)
#define ZEB_REQUIRE_EQUAL(v, t) ::zeb::assert::assertEqual((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_NOT_EQUAL(v, t) ::zeb::assert::assertNotEqual((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_GREATER(v, t) ::zeb::assert::assertGreater((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_GREATER_EQUAL(v, t) ::zeb::assert::assertGreaterEqual((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_LESS(v, t) ::zeb::assert::assertLess((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_LESS_EQUAL(v, t) ::zeb::assert::assertLessEqual((v), (t), #v, __FILE__, __LINE__)
#define ZEB_REQUIRE_INDEX(i, lower, upper)                                                                   \
    ::zeb::assert::assertIndexWithinBounds((i), (lower), (upper), #i, __FILE__, __LINE__)
