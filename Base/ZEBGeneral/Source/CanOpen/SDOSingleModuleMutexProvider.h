#pragma once

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBGeneral/Source/CanOpen/ISDOMutexProvider.h"

namespace zeb::can_open {

// The SDO locks of a node that runs alone: no other node can talk to its modules, so one
// local lock serves every transfer.
class SDOSingleModuleMutexProvider : public ISDOMutexProvider {
public:
    // Created on first use under the singleton lock; never destroyed.
    static SDOSingleModuleMutexProvider& instance();
    zeb::ZEBMutexBase& mutexFor(const SDOMutexKey& key) override;

private:
    ZEBMutex m_lock{"SDOSingleModuleMutexProvider"};
};

} // namespace zeb::can_open
