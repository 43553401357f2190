#include "Base/ZEBGeneral/Source/memory/NvRamUpdater.h"

#include <chrono>

#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::memory {

NvRamUpdater::NvRamUpdater(NvRamUpdateQueue* queue, IMemory* nvRam, IMemory* ram, IMemoryPool* pool,
                           zeb::hw::IOsShell* osShell, zeb::ZEBMutexBase* ramMutex)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           osShell != nullptr ? osShell : &zeb::hw::OsShell::instance()),
      m_queue(queue), m_nvRam(nvRam), m_ram(ram), m_pool(pool), m_ramMutex(ramMutex) {
    registerTask(static_cast<std::uint32_t>(
        this->osShell()->createProcess("NvRamUpdater", &Task::taskEntry, kPriority, kStackSize, this)));
}

void NvRamUpdater::queue(const NvRamUpdaterMail& mail) {
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        ++m_queued;
    }
    m_queue->put(mail);
}

bool NvRamUpdater::requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) {
    NvRamUpdaterMail mail;
    mail.nvHandle = nvHandle;
    mail.ramHandle = ramHandle;
    mail.elementIndex = 0;
    mail.wholeItem = true;
    queue(mail);
    return true;
}

bool NvRamUpdater::requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle,
                                       std::int32_t elementIndex) {
    NvRamUpdaterMail mail;
    mail.nvHandle = nvHandle;
    mail.ramHandle = ramHandle;
    mail.elementIndex = elementIndex;
    mail.wholeItem = false;
    queue(mail);
    return true;
}

void NvRamUpdater::serve(const NvRamUpdaterMail& mail) {
    const int size = mail.wholeItem ? m_nvRam->sizeOf(mail.nvHandle) : m_nvRam->elementSize(mail.nvHandle);
    if (size > 0) {
        void* staging = m_pool->allocate(static_cast<std::size_t>(size));
        bool copied = false;
        if (m_ramMutex != nullptr) {
            m_ramMutex->lock();
        }
        copied = mail.wholeItem ? m_ram->read(mail.ramHandle, staging)
                                : m_ram->readElement(mail.ramHandle, staging, mail.elementIndex);
        if (m_ramMutex != nullptr) {
            m_ramMutex->unlock();
        }
        if (copied) {
            if (mail.wholeItem) {
                m_nvRam->write(mail.nvHandle, staging);
            } else {
                m_nvRam->writeElement(mail.nvHandle, staging, mail.elementIndex);
            }
        }
        m_pool->deallocate(staging);
    }
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        ++m_served;
    }
    m_idle.notify_all();
}

void NvRamUpdater::run() {
    for (;;) {
        serve(m_queue->get());
    }
}

bool NvRamUpdater::waitUntilIdle(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_countMutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_served >= m_queued; });
}

std::uint64_t NvRamUpdater::requestCount() {
    std::lock_guard<std::mutex> lock(m_countMutex);
    return m_queued;
}

} // namespace zeb::memory
