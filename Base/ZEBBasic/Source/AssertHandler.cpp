#include "Base/ZEBBasic/Source/AssertHandler.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Base/ZEBBasic/Include/ZEBQueue.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {

std::int32_t zeroTimeTag(const char*, int) {
    return 0;
}

std::atomic<AssertHandler*> s_instance{nullptr};

// Formats "<base name>(<message>)" with backslashes of the message turned into slashes.
void formatNamed(char* out, std::size_t outSize, const char* file, const char* format, std::va_list args) {
    char message[300];
    std::vsnprintf(message, sizeof(message), format, args);
    for (char* p = message; *p != '\0'; ++p) {
        if (*p == '\\') {
            *p = '/';
        }
    }
    std::snprintf(out, outSize, "%s(%s)", AssertHandler::baseName(file), message);
}

} // namespace

AssertHandler::AssertHandler() : m_timeTag(&zeroTimeTag) {}

AssertHandler::~AssertHandler() {
    delete m_queue;
}

AssertHandler& AssertHandler::instance() {
    return createOnce(s_instance, [] { return new AssertHandler(); });
}

const char* AssertHandler::baseName(const char* file) {
    if (file == nullptr) {
        return "";
    }
    const char* name = file;
    for (const char* p = file; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

void AssertHandler::assertFailed(const char* file, int line) {
    report(baseName(file), line);
}

void AssertHandler::assertFailedValue(const char* file, int line, long value) {
    char name[100];
    std::snprintf(name, sizeof(name), "%s(%ld)", baseName(file), value);
    report(name, line);
}

void AssertHandler::assertFailedFormat(const char* file, int line, const char* format, ...) {
    char name[400];
    std::va_list args;
    va_start(args, format);
    formatNamed(name, sizeof(name), file, format, args);
    va_end(args);
    report(name, line);
}

void AssertHandler::report(const char* name, int line) {
    AssertSenderBase* sender = nullptr;
    bool print = false;
    bool limitReached = false;
    std::int32_t limit = 0;
    PrintFunction printFunction = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_assertLimit > 0 && m_count >= m_assertLimit) {
            return;
        }
        sender = m_sender;
        if (sender == nullptr) {
            if (m_queue == nullptr) {
                m_queue = new ZEBQueue<AssItem>(kQueueCapacity, true);
            }
            AssItem item{};
            std::strncpy(item.fileName, name, sizeof(item.fileName) - 1);
            item.fileName[sizeof(item.fileName) - 1] = '\0';
            item.line = line;
            m_queue->put(item);
        }
        print = m_printLimit <= 0 || m_count < m_printLimit;
        ++m_count;
        limit = m_assertLimit;
        limitReached = m_assertLimit > 0 && m_count == m_assertLimit;
        printFunction = m_print;
    }
    // The sender and the console are called outside the lock: the sender posts a mail and
    // must not deadlock against a thread that asserts while holding the mailbox lock.
    if (sender != nullptr) {
        sender->report(name, line);
    }
    if (printFunction == nullptr) {
        printFunction = &zeb::consolePrintf;
    }
    if (print) {
        printFunction("ASSERT: %s, line: %d\n", name, line);
    }
    if (limitReached) {
        printFunction("*** ASSERT LIMIT (%d) REACHED, ASSERT HANDLING DISABLED ***\n",
                      static_cast<int>(limit));
    }
}

void AssertHandler::printTimeTag(const char* name, int line) {
    TimeTagFunction timeTagFunction;
    PrintFunction printFunction;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        timeTagFunction = m_timeTag;
        printFunction = m_print;
    }
    if (printFunction == nullptr) {
        printFunction = &zeb::consolePrintf;
    }
    printFunction("TIMETAG: %d %s, line: %d\n", static_cast<int>(timeTagFunction(name, line)), name, line);
}

void AssertHandler::timeTag(const char* file, int line) {
    printTimeTag(baseName(file), line);
}

void AssertHandler::timeTagFormat(const char* file, int line, const char* format, ...) {
    char name[400];
    std::va_list args;
    va_start(args, format);
    formatNamed(name, sizeof(name), file, format, args);
    va_end(args);
    printTimeTag(name, line);
}

void AssertHandler::setAssertSender(AssertSenderBase* sender) {
    ZEBQueue<AssItem>* queue = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_sender = sender;
        if (sender != nullptr) {
            queue = m_queue;
            m_queue = nullptr;
        }
    }
    if (queue != nullptr) {
        AssItem item{};
        while (queue->get(item)) {
            sender->report(item.fileName, item.line);
        }
        delete queue;
    }
}

AssertSenderBase* AssertHandler::assertSender() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_sender;
}

void AssertHandler::setTimeTagFunction(TimeTagFunction function) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_timeTag = function != nullptr ? function : &zeroTimeTag;
}

void AssertHandler::setAssertLimit(std::int32_t limit) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_assertLimit = limit;
}

void AssertHandler::setPrintLimit(std::int32_t limit) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_printLimit = limit;
}

void AssertHandler::setPrintFunction(PrintFunction function) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_print = function;
}

std::int32_t AssertHandler::count() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count;
}

std::int32_t AssertHandler::assertLimit() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_assertLimit;
}

std::int32_t AssertHandler::printLimit() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_printLimit;
}

int AssertHandler::queuedCount() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_queue != nullptr ? m_queue->count() : 0;
}

void AssertHandler::resetForTest() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sender = nullptr;
    m_count = 0;
    m_assertLimit = 0;
    m_printLimit = 0;
    delete m_queue;
    m_queue = nullptr;
    m_print = nullptr;
    m_timeTag = &zeroTimeTag;
}
