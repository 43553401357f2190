#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBGeneral/Source/CanOpen/ISDOMutexProvider.h"

class GlobalResource;

namespace zeb::can_open {

// The SDO locks of a node among several: a transfer with another node takes a lock that
// every node shares (a global resource per partner node), so that two nodes never talk to
// one module at once; a transfer that stays local takes the one local lock.
class SDORemoteMutexProvider : public ISDOMutexProvider {
public:
    static constexpr int kInitialCapacity = 200;
    // The resource number of the partner node's shared lock.
    static constexpr std::int32_t resourceOf(std::int32_t node) { return -node - 100; }

    // Created on first use under the singleton lock; never destroyed.
    static SDORemoteMutexProvider& instance();

    zeb::ZEBMutexBase& mutexFor(const SDOMutexKey& key) override;
    // The resource number behind the lock of a node; -1 while that lock was never asked for.
    std::int32_t resourceOfLock(std::int32_t node) const;

    SDORemoteMutexProvider();
    ~SDORemoteMutexProvider() override;

private:
    mutable std::mutex m_mapMutex;
    struct NodeLock {
        std::int32_t resource = -1;
        std::unique_ptr<GlobalResource> lock;
    };
    std::map<std::int32_t, NodeLock> m_nodeLocks;
    ZEBMutex m_localLock{"SDORemoteMutexProvider,loclMTX"};
};

} // namespace zeb::can_open
