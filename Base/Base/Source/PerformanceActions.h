#pragma once

#include <cstdint>
#include <string>

#include "Base/Base/Source/TaskInfoMail.h"

class IDbItemAccess;

// What the performance figures are read from: the OS shell on a node; tests hand in their
// own.
class IPerformanceSource {
public:
    virtual ~IPerformanceSource() = default;
    // Available physical memory in bytes.
    virtual std::uint64_t availablePhysicalBytes() = 0;
    // The task listing: two header lines, then one line per task.
    virtual std::string taskListText(int capacity) = 0;
    // The OS shell's three resource counts.
    virtual void resourceCounts(int& first, int& second, int& third) = 0;
};

// The OS shell's figures.
IPerformanceSource& osShellPerformanceSource();

// The measuring half of the performance process: free memory into the database, the task
// listing read task by task.
class PerformanceActions {
public:
    static constexpr std::int32_t kFreeHeapMemoryItem = -151; // DBI_FREE_HEAP_MEMORY
    static constexpr int kTaskListCapacity = 8000;
    static constexpr int kNameLength = 13;

    // database / source: none means the installed database / the OS shell.
    explicit PerformanceActions(IDbItemAccess* database = nullptr, IPerformanceSource* source = nullptr);
    virtual ~PerformanceActions() = default;

    // The available physical memory into DBI_FREE_HEAP_MEMORY; more than the signed 32-bit
    // item can hold is written as its largest value rather than wrapping negative.
    void writeFreeHeapMemory();
    // Fetches the task listing (at most 8000 bytes) and starts reading it from its top.
    void readTaskList();
    // The next task line: 4 or 5 blank-separated words (name, with 5 words the first two
    // joined by a blank, cut to 13 characters; maximum stack, task switches and CPU share
    // from the last three, the share in tenths of a percent). False at the end or at a line
    // of another shape.
    bool nextTask(TaskInfoItem& item);
    std::uint64_t availableMemory(bool unused = false);

    // A byte count as the signed 32-bit value of an item.
    static std::int32_t clampToItem(std::uint64_t value);

protected:
    IDbItemAccess* database() const;
    IPerformanceSource& source() const { return *m_source; }

private:
    IDbItemAccess* m_database;
    IPerformanceSource* m_source;
    std::string m_taskList;
    std::size_t m_position = 0;
    bool m_headerSkipped = false;
};
