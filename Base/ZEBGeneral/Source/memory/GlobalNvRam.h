#pragma once

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBGeneral/Source/memory/MultiSizeMemoryPool.h"
#include "Base/ZEBGeneral/Source/memory/NvRam.h"
#include "Base/ZEBGeneral/Source/memory/NvRamProxy.h"
#include "Base/ZEBGeneral/Source/memory/NvRamUpdater.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"
#include "Base/ZEBGeneral/Source/memory/ReservedNvRam.h"

// The process-wide NV-RAM record: built on first use under the singleton lock, never
// destroyed. It holds the reserved NV-RAM front, the NV-RAM and RAM stores, the proxy with
// its mutex "NvRamProxy" (handle map sized by the NV-RAM item limit), the staging pool
// (32 classes, mutex "MultiSizeMemoryPool"), the request queue and the writer task.
class GlobalNvRam {
public:
    static GlobalNvRam& instance();

    zeb::memory::NvRamProxy& proxy() { return m_proxy; }
    zeb::memory::ReservedNvRam& reservedNvRam() { return m_reserved; }
    zeb::memory::NvRamUpdater& updater() { return *m_updater; }
    NvRam& nvRam() { return m_nvRam; }

    GlobalNvRam(const GlobalNvRam&) = delete;
    GlobalNvRam& operator=(const GlobalNvRam&) = delete;

private:
    GlobalNvRam();

    zeb::memory::ReservedNvRam m_reserved;
    NvRam m_nvRam;
    Ram m_ram;
    ZEBMutex m_proxyMutex{"NvRamProxy"};
    ZEBMutex m_poolMutex{"MultiSizeMemoryPool"};
    zeb::memory::MultiSizeMemoryPool m_pool;
    zeb::memory::NvRamUpdateQueue m_queue;
    zeb::memory::NvRamUpdater* m_updater;
    zeb::memory::NvRamProxy m_proxy;
};
