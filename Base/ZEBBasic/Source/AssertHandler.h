#pragma once

#include <cstdint>
#include <mutex>

#include "Base/ZEBBasic/Source/ConsolePrint.h"

template <class T> class ZEBQueue;

// Receives assertion reports once the node's assert log is running.
class AssertSenderBase {
public:
    virtual ~AssertSenderBase() = default;
    virtual void report(const char* fileName, int line) = 0;
};

// A report kept until a sender exists.
struct AssItem {
    char fileName[200];
    std::int32_t line;
};

// Process-wide, non-throwing report of a violated consistency check. Callers carry on with
// a safe fallback after reporting. Reports are printed on the console and handed to the
// installed sender; before a sender exists the newest 190 are kept and handed over later.
class AssertHandler {
public:
    using TimeTagFunction = std::int32_t (*)(const char* file, int line);
    using PrintFunction = zeb::PrintFunction;
    static constexpr int kQueueCapacity = 190;

    // Created on first use under the singleton lock and never destroyed.
    static AssertHandler& instance();

    void assertFailed(const char* file, int line);
    // Reports "<base name>(<value>)" as the file name.
    void assertFailedValue(const char* file, int line, long value);
    // Reports "<base name>(<message>)" as the file name, backslashes in the message turned
    // into slashes.
    void assertFailedFormat(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // Prints "TIMETAG: <time> <base name>, line: <line>".
    void timeTag(const char* file, int line);
    void timeTagFormat(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // Installs the sender and hands it every queued report, oldest first.
    void setAssertSender(AssertSenderBase* sender);
    AssertSenderBase* assertSender() const;
    void setTimeTagFunction(TimeTagFunction function);
    // A positive limit stops all handling once that many asserts were reported.
    void setAssertLimit(std::int32_t limit);
    // A positive limit stops console printing once that many asserts were reported.
    void setPrintLimit(std::int32_t limit);
    // None restores the console routine.
    void setPrintFunction(PrintFunction function);

    std::int32_t count() const;
    std::int32_t assertLimit() const;
    std::int32_t printLimit() const;
    // Reports waiting for a sender.
    int queuedCount() const;

    // The text after the last backslash or slash of the file name.
    static const char* baseName(const char* file);

    // Test support: back to the state at creation (no sender, counts and limits 0, no
    // queue, console printing, time tag 0).
    void resetForTest();

    AssertHandler(const AssertHandler&) = delete;
    AssertHandler& operator=(const AssertHandler&) = delete;

private:
    AssertHandler();
    ~AssertHandler();

    void report(const char* name, int line);
    void printTimeTag(const char* name, int line);

    mutable std::mutex m_mutex;
    AssertSenderBase* m_sender = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_assertLimit = 0;
    std::int32_t m_printLimit = 0;
    ZEBQueue<AssItem>* m_queue = nullptr;
    PrintFunction m_print = nullptr;
    TimeTagFunction m_timeTag = nullptr;
};

namespace zeb::detail {
// Reports when the condition is false; gives the condition.
inline bool assertCheck(bool condition, const char* file, int line) {
    if (!condition) {
        AssertHandler::instance().assertFailed(file, line);
    }
    return condition;
}
} // namespace zeb::detail

#define ZEB_ASSERT_FAILED() AssertHandler::instance().assertFailed(__FILE__, __LINE__)
#define ZEB_ASSERT(cond) ::zeb::detail::assertCheck(static_cast<bool>(cond), __FILE__, __LINE__)
#define ZEB_ASSERT_VALUE(v)                                                                                  \
    AssertHandler::instance().assertFailedValue(__FILE__, __LINE__, static_cast<long>(v))
#define ZEB_ASSERT_FORMAT(...) AssertHandler::instance().assertFailedFormat(__FILE__, __LINE__, __VA_ARGS__)
#define ZEB_TIME_TAG() AssertHandler::instance().timeTag(__FILE__, __LINE__)
