#pragma once

#include <cstdint>

#include "Base/Hw/Posix/OsShell.h"

// A manual-reset OS event as an object. The event lives until the program ends.
class ShellEvent {
public:
    explicit ShellEvent(const char* name = nullptr); // the name is not used
    void set() { oshSetEvent(m_event); }
    void reset() { oshResetEvent(m_event); }
    void pulse() { oshPulseEvent(m_event); }
    int wait() { return oshWaitEvent(m_event); }
    bool waitTimeout(std::uint32_t ms) { return oshWaitEventTimeout(m_event, ms); }
    bool poll() { return oshPollEvent(m_event); }
    OSH_EVENT handle() const { return m_event; }

private:
    OSH_EVENT m_event = nullptr;
};

// The process-wide event that the I/O handler pulses at the start of its CAN work.
OSH_EVENT GlobalCanSynchEvent();
