#include "Base/Hw/Posix/PcCommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Base/ZEBBasic/Source/commandline/ZEBCommandLine.h"

namespace {
struct CommandLineState {
    std::mutex mutex;
    bool overridden = false;
    std::string overrideText;
    bool nodeRead = false;
    std::int16_t node = 0;
};
CommandLineState& state() {
    static auto* s = new CommandLineState();
    return *s;
}

std::string ownCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!raw.empty() && raw.back() == '\0') {
        raw.pop_back();
    }
    for (char& c : raw) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return raw;
}
} // namespace

std::string pcCommandLine() {
    CommandLineState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.overridden) {
            return s.overrideText;
        }
    }
    return ownCommandLine();
}

std::int16_t pcNodeArgumentOf(const char* commandLine) {
    const char* blank = commandLine != nullptr ? std::strchr(commandLine, ' ') : nullptr;
    long value = 0;
    if (blank == nullptr || std::sscanf(blank, "%ld", &value) != 1) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

std::int16_t pcNodeArgument() {
    CommandLineState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.nodeRead) {
            return s.node;
        }
    }
    const std::int16_t node = pcNodeArgumentOf(pcCommandLine().c_str());
    std::lock_guard<std::mutex> lock(s.mutex);
    s.node = node;
    s.nodeRead = true;
    return s.node;
}

std::int16_t pcNodeArgumentLowBits() {
    return static_cast<std::int16_t>(pcNodeArgument() & 0x0F);
}

std::int32_t commandLineValueOf(const char* commandLine, const char* key) {
    if (commandLine == nullptr || key == nullptr || *key == '\0') {
        return 0;
    }
    const char* from = std::strstr(commandLine, key);
    if (from == nullptr) {
        return 0;
    }
    ZEBCommandLine table(from, ": ");
    ZEBString value;
    if (!table.value(ZEBString(key), value)) {
        return 0;
    }
    const char* text = value.text();
    char* end = nullptr;
    const long number = std::strtol(text, &end, 0);
    if (end == text || *end != '\0') {
        return 0;
    }
    return static_cast<std::int32_t>(number);
}

std::int32_t commandLineValue(const char* key) {
    return commandLineValueOf(pcCommandLine().c_str(), key);
}

void pcSetCommandLineForTest(const char* commandLine) {
    CommandLineState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overridden = commandLine != nullptr;
    s.overrideText = commandLine != nullptr ? commandLine : "";
    s.nodeRead = false;
    s.node = 0;
}
