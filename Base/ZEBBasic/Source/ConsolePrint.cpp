#include "Base/ZEBBasic/Source/ConsolePrint.h"

#include <atomic>
#include <cstdio>

namespace zeb {

namespace {
std::atomic<PrintFunction> s_printFunction{nullptr};
}

int consoleVPrintf(const char* format, std::va_list args) {
    PrintFunction function = s_printFunction.load();
    if (function == nullptr) {
        int written = std::vprintf(format, args);
        std::fflush(stdout);
        return written;
    }
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    return function("%s", text);
}

int consolePrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    int written = consoleVPrintf(format, args);
    va_end(args);
    return written;
}

void setConsolePrintFunction(PrintFunction function) {
    s_printFunction.store(function);
}

} // namespace zeb
