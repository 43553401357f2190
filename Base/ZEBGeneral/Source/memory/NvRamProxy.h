#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"

namespace zeb::memory {

class INvRamUpdater;

// The IMemory that users of NV-RAM get: every item lives twice, in a RAM copy that all
// reads use and in NV-RAM. A write changes the RAM copy only when the value differs and
// then asks the writer task to copy it to NV-RAM, so a write never waits for the slow
// memory. The handles users get are the RAM handles.
//
// Lock order: the proxy mutex before the pool mutex (allocate) and the queue lock (when
// queuing). The writer task takes the proxy mutex to copy the RAM value, never while it
// writes NV-RAM.
class NvRamProxy : public IMemory {
public:
    // None of the four is owned; the map holds mapCapacity items (the NV-RAM item limit).
    NvRamProxy(IMemory* nvRam, IMemory* ram, INvRamUpdater* updater, zeb::ZEBMutexBase* mutex,
               int mapCapacity);

    bool read(int handle, void* buffer) override;
    // Throws the assertion failure "item does not exist" for a handle not allocated here.
    bool write(int handle, const void* data) override;
    bool equals(int handle, const void* data) override;
    bool equalsElement(int handle, const void* data, int elementIndex) override;
    // Without initial data the RAM copy is loaded from NV-RAM, so a value survives a restart
    // exactly when the same items are allocated in the same order.
    int allocate(int elementSize, int count, const void* initialData) override;
    bool hasShape(int handle, int elementSize, int count) override;
    int sizeOf(int handle) override;
    int elementSize(int handle) override;
    bool readElement(int handle, void* buffer, int elementIndex) override;
    bool writeElement(int handle, const void* data, int elementIndex) override;
    // Clears the NV-RAM, not the RAM copy.
    bool clear() override;
    bool isElementZero(int handle, int elementIndex) override;
    bool isZero(int handle) override;

    zeb::ZEBMutexBase* mutex() const { return m_mutex; }

private:
    std::int32_t nvHandleOf(int handle);

    IMemory* m_nvRam;
    IMemory* m_ram;
    zeb::ZEBMutexBase* m_mutex;
    INvRamUpdater* m_updater;
    ZEBMap<std::int32_t, std::int32_t> m_handleMap;
};

} // namespace zeb::memory
