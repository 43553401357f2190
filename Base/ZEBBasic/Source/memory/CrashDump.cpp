#include "Base/ZEBBasic/Source/memory/CrashDump.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/memory/DummyMemory.h"

namespace zeb::memory {

CrashDump::CrashDump(IMemory* memory, std::int32_t size) : m_memory(memory), m_region(-1), m_size(size) {
    zeb::assert::assertNotEqual<long>(size, 0L, "No buffer size", __FILE__, __LINE__);
    zeb::assert::assertGreater<long>(size, 0L, "No buffer size", __FILE__, __LINE__);
    zeb::assert::assertNotNull(memory, "pMemory is null", __FILE__, __LINE__);
    m_region = m_memory->allocate(m_size, 1, nullptr);
}

void CrashDump::write(const char* text, int length) {
    std::vector<char> buffer(static_cast<std::size_t>(m_size), '\0');
    if (text != nullptr && length > 0) {
        const int n = std::min(length, m_size - 1);
        std::memcpy(buffer.data(), text, static_cast<std::size_t>(n));
    }
    m_memory->write(m_region, buffer.data());
}

void CrashDump::read(char* buffer, int length) {
    // Nothing fits in no room: without this the terminating zero would land before the
    // caller's buffer.
    if (buffer == nullptr || length <= 0) {
        return;
    }
    std::vector<char> copy(static_cast<std::size_t>(m_size), '\0');
    m_memory->read(m_region, copy.data());
    if (length < m_size) {
        copy[static_cast<std::size_t>(length - 1)] = '\0';
    }
    std::memcpy(buffer, copy.data(), static_cast<std::size_t>(std::min(length, m_size)));
}

void CrashDump::clear() {
    std::vector<char> buffer(static_cast<std::size_t>(m_size), '\0');
    m_memory->write(m_region, buffer.data());
}

GlobalCrashDumpProvider::GlobalCrashDumpProvider() : m_default(new CrashDump(new DummyMemory(), 1)) {}

GlobalCrashDumpProvider& GlobalCrashDumpProvider::instance() {
    static std::atomic<GlobalCrashDumpProvider*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new GlobalCrashDumpProvider(); });
}

void GlobalCrashDumpProvider::install(IMemory* memory) {
    zeb::assert::assertNotNull(memory, "No memory pointer", __FILE__, __LINE__);
    zeb::assert::assertNull(m_installed, "Double creation", __FILE__, __LINE__);
    m_installed = new CrashDump(memory, 2000);
}

ICrashDump& GlobalCrashDumpProvider::crashDump() {
    return m_installed != nullptr ? *m_installed : *m_default;
}

} // namespace zeb::memory
