#include "Base/Base/Source/console/ConsoleCommander.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Base/Source/console/ConsoleOutput.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {

struct CommandItem {
    ConsoleCommander* commandSet;
    ZEBString name;
    std::int32_t code;
};

struct ConsoleState {
    std::vector<CommandItem> table;
    std::int32_t code = -1;
    std::int32_t numbers[ConsoleCommander::kArgumentCount] = {};
    char texts[ConsoleCommander::kArgumentCount][ConsoleCommander::kTextArgumentSize] = {};
    ZEBString rest;
    char edit[ConsoleCommander::kEditLineSize + 1] = {};
    int editLength = 0;
    ZEBString entered;
    bool escape = false;
    std::deque<ZEBString> history; // newest first
    int cursor = -1;               // -1: none
    ZEBString help;
    ZEBString nameScratch;
};

ConsoleState& state() {
    // Lives until the program ends: command sets may run lines while others shut down.
    static ConsoleState* s = new ConsoleState();
    return *s;
}

// The lock "ConsoleCommander": every line runs under it.
std::recursive_mutex& consoleLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

// Words as the C library's "%s" conversion sees them: runs of non-space characters.
std::vector<std::string> scanWords(const char* line) {
    std::vector<std::string> words;
    const char* p = line;
    while (*p != '\0') {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        const char* start = p;
        while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        if (p > start) {
            words.emplace_back(start, static_cast<std::size_t>(p - start));
        }
    }
    return words;
}

void showLine(const ZEBString& entry) {
    ConsoleState& s = state();
    IConsoleOutput& out = consoleOutput();
    out.newLine();
    out.putChar('>');
    out.putChar('_');
    out.putChar('\b');
    // A recalled line longer than the editor holds (only program code can run one) is cut.
    const int length = std::min<int>(entry.length(), ConsoleCommander::kEditLineSize);
    for (int i = 0; i < length; ++i) {
        s.edit[i] = entry.text()[i];
        out.putChar(entry.text()[i]);
    }
    s.edit[length] = '\0';
    s.editLength = length;
    out.putChar('_');
}

} // namespace

ConsoleCommander::ConsoleCommander() {
    ConsoleState& s = state();
    (void)s;
}

void ConsoleCommander::addCommand(std::int32_t code, const char* name) {
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    std::string upper = name != nullptr ? name : "";
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    state().table.push_back(CommandItem{this, ZEBString(upper.c_str()), code});
}

bool ConsoleCommander::interpretLine(const char* line) {
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    ConsoleState& s = state();
    if (line == nullptr) {
        line = "";
    }
    if (*line != '\0' && (s.history.empty() || std::strcmp(s.history.front().text(), line) != 0)) {
        if (static_cast<int>(s.history.size()) >= kHistorySize) {
            s.history.pop_back();
        }
        s.history.push_front(ZEBString(line));
    }

    s.code = -1;
    for (int i = 0; i < kArgumentCount; ++i) {
        s.numbers[i] = 0;
        s.texts[i][0] = '\0';
    }
    s.rest = "";

    const std::vector<std::string> words = scanWords(line);
    // Numbers as "%ld" reads them: decimal, stopping at the first word that does not start
    // with one; a word with a number prefix ("0x100") gives that prefix and ends the scan.
    for (std::size_t w = 1; w < words.size() && w <= static_cast<std::size_t>(kArgumentCount); ++w) {
        const char* text = words[w].c_str();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text, &end, 10);
        if (end == text) {
            break;
        }
        s.numbers[w - 1] = static_cast<std::int32_t>(value);
        if (*end != '\0') {
            break;
        }
    }
    // Texts longer than an argument holds are cut to 199 characters.
    for (std::size_t w = 1; w < words.size() && w <= static_cast<std::size_t>(kArgumentCount); ++w) {
        std::strncpy(s.texts[w - 1], words[w].c_str(), kTextArgumentSize - 1);
        s.texts[w - 1][kTextArgumentSize - 1] = '\0';
    }

    const char* p = line;
    while (isBlankOrTab(*p)) {
        ++p;
    }
    if (*p != '\0') {
        while (*p != '\0' && !isBlankOrTab(*p)) {
            ++p;
        }
        while (isBlankOrTab(*p)) {
            ++p;
        }
        s.rest = p;
    }

    std::string command = words.empty() ? std::string() : words.front();
    for (char& c : command) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const CommandItem& item : s.table) {
        if (std::strcmp(item.name.text(), command.c_str()) != 0) {
            continue;
        }
        s.code = item.code;
        if (item.commandSet == nullptr) {
            continue;
        }
        return item.commandSet->runConsoleCommand();
    }
    return false;
}

bool ConsoleCommander::executeCommand(const char* line, bool echo) {
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    if (echo) {
        consolePrint("CMD: %s", line != nullptr ? line : "");
    }
    const bool result = interpretLine(line);
    if (echo && !result) {
        consolePrint("CMD Error:");
    }
    return result;
}

bool ConsoleCommander::keyEntry(int key) {
    ConsoleState& s = state();
    IConsoleOutput& out = consoleOutput();
    s.escape = false;
    bool finished = false;
    if (key == kKeyBackspace) {
        if (s.editLength > 0) {
            s.edit[--s.editLength] = '\0';
            out.putChar('\b');
            out.putChar('\b');
            out.putChar('_');
        }
    } else if (key == kKeyEnter) {
        s.entered = s.edit;
        s.cursor = -1;
        s.editLength = 0;
        s.edit[0] = '\0';
        finished = true;
    } else if (key == kKeyEscape) {
        s.escape = true;
        s.cursor = -1;
        s.editLength = 0;
        s.edit[0] = '\0';
        finished = true;
    } else if (key == kKeyOlder) {
        if (!s.history.empty()) {
            if (s.cursor < 0) {
                s.cursor = 0;
            } else if (s.cursor + 1 < static_cast<int>(s.history.size())) {
                ++s.cursor;
            }
            showLine(s.history[static_cast<std::size_t>(s.cursor)]);
        }
    } else if (key == kKeyNewer) {
        if (!s.history.empty() && s.cursor >= 0) {
            if (s.cursor > 0) {
                --s.cursor;
            }
            showLine(s.history[static_cast<std::size_t>(s.cursor)]);
        }
    } else if (key >= 32 && key <= 126) {
        if (s.editLength < kEditLineSize) {
            s.edit[s.editLength++] = static_cast<char>(key);
            s.edit[s.editLength] = '\0';
            out.putChar('\b');
            out.putChar(static_cast<char>(key));
            out.putChar('_');
        } else {
            ZEB_ASSERT_FAILED();
        }
    }
    if (!finished) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    out.newLine();
    const char* answer = "ESC";
    if (!s.escape) {
        const ZEBString line = s.entered;
        answer = interpretLine(line.text()) ? "OK" : "????";
    }
    for (const char* c = answer; *c != '\0'; ++c) {
        out.putChar(*c);
    }
    return true;
}

void ConsoleCommander::showPrompt() {
    IConsoleOutput& out = consoleOutput();
    out.newLine();
    out.putChar('>');
    out.putChar('_');
}

void ConsoleCommander::printHelp() {
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    ConsoleState& s = state();
    const int limit = consoleOutput().lineWidth() - 15;
    s.help = "";
    for (const CommandItem& item : s.table) {
        if (s.help.length() > limit) {
            consolePrint("%s", s.help.text());
            s.help = "";
        }
        s.help += item.name;
        s.help += " ";
    }
    if (!s.help.isEmpty()) {
        consolePrint("%s", s.help.text());
    }
}

std::int32_t ConsoleCommander::currentCode() {
    return state().code;
}

std::int32_t ConsoleCommander::numericArgument(int n) {
    return n >= 1 && n <= kArgumentCount ? state().numbers[n - 1] : 0;
}

const char* ConsoleCommander::textArgument(int n) {
    return n >= 1 && n <= kArgumentCount ? state().texts[n - 1] : "";
}

const ZEBString& ConsoleCommander::restOfLine() {
    return state().rest;
}

int ConsoleCommander::historyCount() {
    return static_cast<int>(state().history.size());
}

ZEBString ConsoleCommander::historyEntry(int index) {
    const ConsoleState& s = state();
    return index >= 0 && index < static_cast<int>(s.history.size())
               ? s.history[static_cast<std::size_t>(index)]
               : ZEBString();
}

ZEBString ConsoleCommander::editLine() {
    return ZEBString(state().edit);
}

bool ConsoleCommander::escaped() {
    return state().escape;
}

void ConsoleCommander::resetForTest() {
    std::lock_guard<std::recursive_mutex> lock(consoleLock());
    ConsoleState& s = state();
    s.table.clear();
    s.history.clear();
    s.cursor = -1;
    s.editLength = 0;
    s.edit[0] = '\0';
    s.escape = false;
    s.code = -1;
}
