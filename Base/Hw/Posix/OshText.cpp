// The OS shell's listings written to a text output.

#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/OsShellInternal.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"

void oshPrintProcessList(ZEBText* out, bool tabs) {
    if (out == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    for (int i = 1; i <= oshProcessCount(); ++i) {
        OSH_ProcessEntry e{};
        if (!oshProcessEntry(i, e)) {
            continue;
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      tabs ? "%3d: Name:\t%s\tPriority:\t%ld\tId:\t%#X, %lu"
                           : "%3d: Name: %s Priority: %ld Id: %#X, %lu",
                      i, e.name, static_cast<long>(e.priority), e.threadId,
                      static_cast<unsigned long>(e.threadId));
        out->writeText(line, true);
    }
}

void oshPrintStackReport(ZEBText* out, bool tabs) {
    if (out == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    char line[200];
    if (tabs) {
        std::snprintf(line, sizeof line, "Index\tName\tStack_Size\tMin_Stack");
    } else {
        std::snprintf(line, sizeof line, "%6s%20s%12s%12s", "Index", "Name", "Stack_Size", "Min_Stack");
    }
    out->writeText(line, true);
    // Stack use is not measured on this platform.
    const unsigned long unknown = 4294967295UL;
    for (int i = 1; i <= oshProcessCount(); ++i) {
        std::snprintf(line, sizeof line, tabs ? "%ld\t%s\t%lu\t%lu" : "%6ld%20s%12lu%12lu",
                      static_cast<long>(i), oshProcessName(i), unknown, unknown);
        out->writeText(line, true);
    }
}

int oshPrintMailboxes(ZEBText& out) {
    // The status line's own line end is left to the text output.
    return oshForEachMailboxLine(
        [](const char* line, void* context) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            static_cast<ZEBText*>(context)->writeText(text.c_str(), true);
        },
        &out);
}
