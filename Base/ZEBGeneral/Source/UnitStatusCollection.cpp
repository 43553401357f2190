#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

UnitStatusCollection::UnitStatusCollection() : m_watchdogs(kCapacity) {}

namespace {
std::atomic<UnitStatusCollection*> g_collection{nullptr};
}

UnitStatusCollection& UnitStatusCollection::bind() {
    return createOnce(g_collection, [] { return new UnitStatusCollection(); });
}

UnitWatchdog& UnitStatusCollection::watchdogOf(std::int32_t key) {
    UnitWatchdog* found = nullptr;
    if (m_watchdogs.find(key, found) && found != nullptr) {
        return *found;
    }
    if (m_used >= kCapacity) {
        // The map's full assertion; all further keys share the spare watchdog.
        m_watchdogs.insert(key, &m_spare);
        return m_spare;
    }
    UnitWatchdog* next = &m_pool[m_used++];
    m_watchdogs.insert(key, next);
    return *next;
}

bool UnitStatusCollection::isAlive(std::int32_t key) {
    m_aliveMutex.lock();
    const bool alive = watchdogOf(key).isAlive();
    m_aliveMutex.unlock();
    return alive;
}

void UnitStatusCollection::reportAlive(std::int32_t key) {
    m_aliveMutex.lock();
    watchdogOf(key).reportAlive();
    m_aliveMutex.unlock();
}

void UnitStatusCollection::restartAllForTest(std::int32_t initialTimeoutMs) {
    m_aliveMutex.lock();
    for (UnitWatchdog& w : m_pool) {
        w.restart(initialTimeoutMs);
    }
    m_spare.restart(initialTimeoutMs);
    m_aliveMutex.unlock();
}
