#pragma once

// Shared state of the OS shell's source files; not for use outside the shell.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Base/Hw/Posix/OsShell.h"

namespace zeb::hw::detail {

// Waits on cv until ready() holds or the time-out passes; OSH_INFINITE waits for ever.
template <class Pred>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t ms, Pred ready) {
    if (ms == OSH_INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), ready);
}

// Guards the process table, the mailbox table and the shell state.
std::recursive_mutex& shellLock();
// Empties the mailbox table (the mailboxes themselves are left alone).
void resetMailboxTable();

} // namespace zeb::hw::detail

// Hands the status line of every mailbox, in creation order, to sink; returns the count.
int oshForEachMailboxLine(void (*sink)(const char* line, void* context), void* context);
