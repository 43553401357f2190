#pragma once

// Shared state of the OS shell's source files; not for use outside the shell.

#include <mutex>

namespace zeb::hw::detail {

// Guards the process table, the mailbox table and the shell state.
std::recursive_mutex& shellLock();
// Empties the mailbox table (the mailboxes themselves are left alone).
void resetMailboxTable();

} // namespace zeb::hw::detail

// Hands the status line of every mailbox, in creation order, to sink; returns the count.
int oshForEachMailboxLine(void (*sink)(const char* line, void* context), void* context);

namespace zeb::hw::detail {} // namespace zeb::hw::detail
