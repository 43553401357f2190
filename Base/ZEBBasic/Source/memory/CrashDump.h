#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/IMemory.h"

namespace zeb::memory {

// A small region of non-volatile memory for a last text before a failure.
class ICrashDump {
public:
    virtual void write(const char* text, int length) = 0;
    virtual void read(char* buffer, int length) = 0;
    virtual void clear() = 0;
    virtual ~ICrashDump() = default;
};

class CrashDump : public ICrashDump {
public:
    // Reserves a region of size bytes. Size 0 (or less) and a null memory throw assertion
    // failures.
    CrashDump(IMemory* memory, std::int32_t size);
    // Stores at most size - 1 bytes of text, always zero-terminated.
    void write(const char* text, int length) override;
    // Copies at most length bytes of the stored text; a copy shorter than the region ends in
    // a zero. Length 0 or less copies nothing.
    void read(char* buffer, int length) override;
    void clear() override;
    std::int32_t size() const { return m_size; }

private:
    IMemory* m_memory;
    int m_region;
    std::int32_t m_size;
};

// The process-wide crash dump: the installed one, else a one-byte dump on no memory.
class GlobalCrashDumpProvider {
public:
    static GlobalCrashDumpProvider& instance();
    // Installs a 2000-byte crash dump on memory; null memory and a second install throw.
    void install(IMemory* memory);
    ICrashDump& crashDump();

private:
    GlobalCrashDumpProvider();
    ICrashDump* m_installed = nullptr;
    ICrashDump* m_default;
};

} // namespace zeb::memory
