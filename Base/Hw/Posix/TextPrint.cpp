#include "Base/Hw/Posix/TextPrint.h"

#include <atomic>
#include <mutex>
#include <string>

#include "Base/Hw/Posix/ZEBConsole.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"

namespace {
constexpr std::size_t kMaxLine = 299;

std::mutex s_pendingMutex;
std::string& pending() {
    static std::string line;
    return line;
}

std::atomic<PositionedPrintFunction> s_positioned{&textPrintfAt};

void flushLocked() {
    TextOutputRegistry::instance().printText(pending().c_str());
    pending().clear();
}
} // namespace

void textPutChar(int c) {
    std::lock_guard<std::mutex> lock(s_pendingMutex);
    if (c == '\n') {
        flushLocked();
        return;
    }
    pending().push_back(static_cast<char>(c));
    if (pending().size() >= kMaxLine) {
        flushLocked();
    }
}

void textNewLine() {
    std::lock_guard<std::mutex> lock(s_pendingMutex);
    flushLocked();
}

int textLineWidth() {
    ZEBConsole* console = TextOutputRegistry::instance().console();
    return console != nullptr ? console->lineWidth() : 80;
}

void setPositionedPrintFunction(PositionedPrintFunction function) {
    s_positioned.store(function != nullptr ? function : &textPrintfAt);
}

PositionedPrintFunction positionedPrintFunction() {
    return s_positioned.load();
}

void setupConsoleOutput(int rows, bool numbering) {
    zeb::setConsolePrintFunction(&textPrintf);
    setPositionedPrintFunction(&textPrintfAt);
    TextOutputRegistry::instance().setNumbering(numbering);
    if (rows > 0) {
        ZEBConsole::setConsoleMessageRows(rows);
    }
}
