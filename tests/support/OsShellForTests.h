#pragma once

#include "Base/Hw/Posix/OsShell.h"

namespace zeb::test {

// Initialises the OS shell once per test process (quietly, without node folders), so that
// tasks can create their threads. Call it before any report recorder is installed.
inline void ensureOsShell() {
    static const bool done = [] {
        oshSetQuiet(true);
        osShellInit("zebtest", false);
        return true;
    }();
    (void)done;
}

// A first base or member of fixtures whose members create threads.
struct OsShellReady {
    OsShellReady() { ensureOsShell(); }
};

// Lets every created thread through the start gate.
inline void startCreatedThreads() {
    oshStartAllProcesses();
}

} // namespace zeb::test
