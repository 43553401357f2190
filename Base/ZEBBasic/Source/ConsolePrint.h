#pragma once

#include <cstdarg>

namespace zeb {

// The console's printf-style output routine as the bottom layer sees it. Until the node's
// console installs its own routine the text goes to standard output.
using PrintFunction = int (*)(const char* format, ...);

// Writes to the installed console routine (standard output by default).
int consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int consoleVPrintf(const char* format, std::va_list args);

// Installs the console routine; none restores standard output.
void setConsolePrintFunction(PrintFunction function);

} // namespace zeb
