#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

// Base of every console command set. The command table, the parse state of the running line
// and the line editor are process-wide: one console per node, shared by all command sets,
// which register their names in their constructors.
class ConsoleCommander {
public:
    static constexpr int kArgumentCount = 5;
    static constexpr int kTextArgumentSize = 200;
    static constexpr int kEditLineSize = 200;
    static constexpr int kHistorySize = 25;
    // Key codes of the line editor besides the printable characters.
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyOlder = -4;
    static constexpr int kKeyNewer = -5;

    ConsoleCommander();
    virtual ~ConsoleCommander() = default;
    ConsoleCommander(const ConsoleCommander&) = delete;
    ConsoleCommander& operator=(const ConsoleCommander&) = delete;

    // Runs the command of the current code; false when the code is not one of this set's.
    virtual bool runConsoleCommand() = 0;

    // Interprets one line; false when no registered name matches.
    static bool interpretLine(const char* line);
    // A line from program code, under the console lock; with echo "CMD: <line>" before and
    // "CMD Error:" after an unknown command.
    static bool executeCommand(const char* line, bool echo);
    // One key of the line editor; true when the line was finished (Enter or Esc).
    static bool keyEntry(int key);
    static void showPrompt();
    static void printHelp();

    // Parse state of the line being run.
    static std::int32_t currentCode();
    // n = 1..5; 0 or empty when absent (or n out of range).
    static std::int32_t numericArgument(int n);
    static const char* textArgument(int n);
    static const ZEBString& restOfLine();

    // Observers of the line editor (tests, diagnostics).
    static int historyCount();
    static ZEBString historyEntry(int index); // 0 = newest
    static ZEBString editLine();
    static bool escaped();

    // Test support: empties the command table, the history and the editor.
    static void resetForTest();

protected:
    // Registers a name (kept in upper case) with this set's code; the first of two equal
    // names wins.
    void addCommand(std::int32_t code, const char* name);
};
