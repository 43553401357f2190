#include "Base/ZEBGeneral/Source/GlobalScreenPrinter.h"

#include <atomic>

#include "Base/Hw/Posix/ZEBConsole.h"

namespace {
class ConsolePrinter : public IScreenPrinter {
public:
    void printLine(const char* text) override { textPrintf("%s", text); }
};
ConsolePrinter g_console;
std::atomic<IScreenPrinter*> g_installed{nullptr};
} // namespace

IScreenPrinter& GlobalScreenPrinter::printer() {
    IScreenPrinter* installed = g_installed.load();
    return installed != nullptr ? *installed : g_console;
}

void GlobalScreenPrinter::install(IScreenPrinter* printer) {
    g_installed.store(printer);
}
