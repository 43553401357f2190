#include "Base/ZEBGeneral/Source/Task.h"

#include <mutex>

#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/TaskBody.h"

namespace {
// Filled during start-up, read afterwards; locked for tasks made later.
ZEBMap<std::uint32_t, Task*>& taskRegistry() {
    static auto* registry = new ZEBMap<std::uint32_t, Task*>();
    return *registry;
}

std::mutex& registryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
} // namespace

Task::Task(zeb::exception::IExceptionHandler* handler,
           const zeb::exception::ISafetyActuationConfiguration& configuration, zeb::hw::IOsShell* osShell)
    : m_osShell(osShell), m_handler(handler), m_protected(configuration.firstFlag() ? 1 : 0) {
    std::lock_guard<std::mutex> lock(registryMutex());
    if (taskRegistry().capacity() == 0) {
        taskRegistry().reserve(kRegistryCapacity);
    }
}

void Task::registerTask(std::uint32_t index) {
    m_processIndex = index;
    std::lock_guard<std::mutex> lock(registryMutex());
    Task*& slot = taskRegistry().findOrInsert(index);
    slot = this;
}

void Task::setPriority(std::int32_t priority) {
    if (m_processIndex != 0) {
        m_osShell->setProcessPriority(static_cast<int>(m_processIndex), priority);
    }
}

void Task::idleForever() {
    for (;;) {
        m_osShell->sleep(kIdleSleepMs);
    }
}

void Task::taskEntry(void* argument) {
    auto* task = static_cast<Task*>(argument);
    if (task->m_protected != 0) {
        task->runProtected();
        return;
    }
    runTaskBody([task] { task->run(); }, [task] { task->m_osShell->errorIndication(10, -2); });
}

void Task::runProtected() {
    zeb::exception::ThreadInfo info;
    info.setName(ZEBString(m_osShell->processName(static_cast<int>(m_processIndex))));
    runTaskBodyHandled(m_handler, info, [this] { run(); });
    idleForever();
}

Task* findTask(std::uint32_t index) {
    std::lock_guard<std::mutex> lock(registryMutex());
    Task* task = nullptr;
    return taskRegistry().find(index, task) ? task : nullptr;
}
