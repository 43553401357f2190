#include "Base/Base/Source/StartUpWait.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/ZEBConsole.h"

namespace startup {
namespace {
std::atomic<std::uint32_t> g_reminderMs{kDefaultReminderMs};
std::atomic<LineSink> g_sink{nullptr};
} // namespace

void print(const char* format, ...) {
    char text[300];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    textPrintf("%s", text);
    if (LineSink sink = g_sink.load()) {
        sink(text);
    }
}

void setLineSink(LineSink sink) {
    g_sink.store(sink);
}

void setReminderInterval(std::uint32_t ms) {
    g_reminderMs.store(ms == 0 ? kDefaultReminderMs : ms);
}

std::uint32_t reminderInterval() {
    return g_reminderMs.load();
}

void waitFor(const char* what, const std::function<bool()>& done, std::uint32_t pollMs,
             const std::function<void()>& eachPoll) {
    const std::uint32_t start = oshTickCount();
    std::uint32_t lastReminder = start;
    while (!done()) {
        if (eachPoll) {
            eachPoll();
        }
        const std::uint32_t now = oshTickCount();
        // Unsigned differences stay right across the tick counter's wrap.
        if (now - lastReminder >= g_reminderMs.load()) {
            lastReminder = now;
            print("Still waiting for %s (%u s)", what, static_cast<unsigned>((now - start) / 1000));
        }
        oshSleep(pollMs);
    }
}

} // namespace startup
