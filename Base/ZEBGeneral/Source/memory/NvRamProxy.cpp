#include "Base/ZEBGeneral/Source/memory/NvRamProxy.h"

#include <mutex>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/memory/INvRamUpdater.h"

namespace zeb::memory {

namespace {
using Guard = std::lock_guard<zeb::ZEBMutexBase>;
}

NvRamProxy::NvRamProxy(IMemory* nvRam, IMemory* ram, INvRamUpdater* updater, zeb::ZEBMutexBase* mutex,
                       int mapCapacity)
    : m_nvRam(nvRam), m_ram(ram), m_mutex(mutex), m_updater(updater), m_handleMap(mapCapacity) {}

std::int32_t NvRamProxy::nvHandleOf(int handle) {
    std::int32_t nvHandle = -1;
    if (!m_handleMap.find(handle, nvHandle)) {
        ZEB_THROW(zeb::assert::AssertTrueFailure, "item does not exist");
    }
    return nvHandle;
}

int NvRamProxy::allocate(int elementSize, int count, const void* initialData) {
    Guard lock(*m_mutex);
    const int ramHandle = m_ram->allocate(elementSize, count, initialData);
    const int nvHandle = m_nvRam->allocate(elementSize, count, initialData);
    if (ramHandle < 0 || nvHandle < 0) {
        return -1;
    }
    if (initialData == nullptr) {
        const int size = elementSize * count;
        IMemoryPool* pool = m_updater->memoryPool();
        void* staging = pool->allocate(static_cast<std::size_t>(size));
        if (m_nvRam->read(nvHandle, staging)) {
            m_ram->write(ramHandle, staging);
        }
        pool->deallocate(staging);
    }
    if (!m_handleMap.insert(ramHandle, nvHandle)) {
        ZEB_ASSERT_VALUE(ramHandle);
        return -1;
    }
    return ramHandle;
}

bool NvRamProxy::write(int handle, const void* data) {
    Guard lock(*m_mutex);
    const std::int32_t nvHandle = nvHandleOf(handle);
    if (m_ram->equals(handle, data)) {
        return true;
    }
    if (!m_ram->write(handle, data)) {
        return false;
    }
    m_updater->requestWrite(nvHandle, handle);
    return true;
}

bool NvRamProxy::writeElement(int handle, const void* data, int elementIndex) {
    Guard lock(*m_mutex);
    const std::int32_t nvHandle = nvHandleOf(handle);
    if (m_ram->equalsElement(handle, data, elementIndex)) {
        return true;
    }
    if (!m_ram->writeElement(handle, data, elementIndex)) {
        return false;
    }
    m_updater->requestWriteElement(nvHandle, handle, elementIndex);
    return true;
}

bool NvRamProxy::read(int handle, void* buffer) {
    Guard lock(*m_mutex);
    return m_ram->read(handle, buffer);
}

bool NvRamProxy::equals(int handle, const void* data) {
    Guard lock(*m_mutex);
    return m_ram->equals(handle, data);
}

bool NvRamProxy::equalsElement(int handle, const void* data, int elementIndex) {
    Guard lock(*m_mutex);
    return m_ram->equalsElement(handle, data, elementIndex);
}

bool NvRamProxy::hasShape(int handle, int elementSize, int count) {
    Guard lock(*m_mutex);
    return m_ram->hasShape(handle, elementSize, count);
}

int NvRamProxy::sizeOf(int handle) {
    Guard lock(*m_mutex);
    return m_ram->sizeOf(handle);
}

bool NvRamProxy::readElement(int handle, void* buffer, int elementIndex) {
    Guard lock(*m_mutex);
    return m_ram->readElement(handle, buffer, elementIndex);
}

// The next three take the mutex too: the RAM store's item table grows under it, so an
// unlocked look-up could meet a table being moved.
int NvRamProxy::elementSize(int handle) {
    Guard lock(*m_mutex);
    return m_ram->elementSize(handle);
}

bool NvRamProxy::isElementZero(int handle, int elementIndex) {
    Guard lock(*m_mutex);
    return m_ram->isElementZero(handle, elementIndex);
}

bool NvRamProxy::isZero(int handle) {
    Guard lock(*m_mutex);
    return m_ram->isZero(handle);
}

bool NvRamProxy::clear() {
    Guard lock(*m_mutex);
    return m_nvRam->clear();
}

} // namespace zeb::memory
