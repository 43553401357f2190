#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<GlobalNvRam*> s_instance{nullptr};
}

GlobalNvRam::GlobalNvRam()
    : m_pool(32, &m_poolMutex),
      m_updater(new zeb::memory::NvRamUpdater(&m_queue, &m_nvRam, &m_ram, &m_pool, nullptr, &m_proxyMutex)),
      m_proxy(&m_nvRam, &m_ram, m_updater, &m_proxyMutex, zeb::memory::nvRamItemLimit()) {}

GlobalNvRam& GlobalNvRam::instance() {
    return createOnce(s_instance, [] { return new GlobalNvRam(); });
}
