#pragma once

#include <cstdint>

// Holds where the node's event report is kept (NV-RAM, or the SQL database
// "Base-EventReport.db") and the capacity of the NV-RAM log.
class EventLogProcessFactory {
public:
    static constexpr std::int32_t kNvVariableId = -3;
    static constexpr std::int32_t kEntrySize = 80;
    static constexpr std::int32_t kCapacity = 269;

    static EventLogProcessFactory& instance();
    // Kind 0 (NV-RAM): enters the event log's NV variable into the NV-variable table.
    void registerNvVariable();
    // The event log process comes with the event report; until then no process is made.
    void createEventLogProcess();

    std::int32_t storageKind() const { return m_storageKind; }
    std::int32_t capacity() const { return m_capacity; }

private:
    EventLogProcessFactory() = default;
    std::int32_t m_storageKind = 0;
    std::int32_t m_capacity = kCapacity;
};
