#include "Base/Hw/Posix/LedDriver.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace zeb::hw {

namespace {

std::mutex g_ledMutex;
std::uint8_t g_ledByte = 0;
std::atomic<LedSink> g_sink{nullptr};

std::uint8_t bitOf(int led) {
    switch (led) {
    case 0:
        return 0x80;
    case 1:
        return 0x40;
    case 2:
        return 0x20;
    default:
        return 0;
    }
}

// Column 79 of rows 3, 2 and 1 hold LEDs 0, 1 and 2: an at sign when lit.
// Only a terminal shows them: in a log file or a pipe the codes would be clutter.
void drawOnConsole(std::uint8_t byte) {
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    if (!terminal) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "\x1b[s\x1b[3;79H%c\x1b[2;79H%c\x1b[1;79H%c\x1b[u",
                  (byte & 0x80) ? '@' : ' ', (byte & 0x40) ? '@' : ' ', (byte & 0x20) ? '@' : ' ');
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void show(std::uint8_t byte) {
    LedSink sink = g_sink.load();
    if (sink != nullptr) {
        sink(byte);
    } else {
        drawOnConsole(byte);
    }
}

} // namespace

void ledSetState(int led, bool on) {
    const std::uint8_t bit = bitOf(led);
    if (bit == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_ledMutex);
    g_ledByte = on ? static_cast<std::uint8_t>(g_ledByte | bit) : static_cast<std::uint8_t>(g_ledByte & ~bit);
    show(g_ledByte);
}

void ledToggle(int led) {
    const std::uint8_t bit = bitOf(led);
    if (bit == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_ledMutex);
    g_ledByte = static_cast<std::uint8_t>(g_ledByte ^ bit);
    show(g_ledByte);
}

std::uint8_t ledByte() {
    std::lock_guard<std::mutex> lock(g_ledMutex);
    return g_ledByte;
}

void setLedSink(LedSink sink) {
    g_sink.store(sink);
}

} // namespace zeb::hw
