#include "Base/ZEBGeneral/Source/CanOpen/SDORemoteMutexProvider.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/GlobalResource.h"

namespace zeb::can_open {

SDORemoteMutexProvider::SDORemoteMutexProvider() = default;
SDORemoteMutexProvider::~SDORemoteMutexProvider() = default;

SDORemoteMutexProvider& SDORemoteMutexProvider::instance() {
    static std::atomic<SDORemoteMutexProvider*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new SDORemoteMutexProvider(); });
}

zeb::ZEBMutexBase& SDORemoteMutexProvider::mutexFor(const SDOMutexKey& key) {
    if (key.selector != 0) {
        return m_localLock;
    }
    std::lock_guard<std::mutex> guard(m_mapMutex);
    NodeLock& entry = m_nodeLocks[key.node];
    if (!entry.lock) {
        entry.resource = resourceOf(key.node);
        entry.lock = std::make_unique<GlobalResource>(entry.resource);
    }
    return *entry.lock;
}

std::int32_t SDORemoteMutexProvider::resourceOfLock(std::int32_t node) const {
    std::lock_guard<std::mutex> guard(m_mapMutex);
    const auto found = m_nodeLocks.find(node);
    return found == m_nodeLocks.end() ? -1 : found->second.resource;
}

} // namespace zeb::can_open
