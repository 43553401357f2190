#pragma once

#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"

namespace zeb::exception {
class IExceptionHandler;
class ISafetyActuationConfiguration;
} // namespace zeb::exception
namespace zeb::hw {
class IOsShell;
}

// The lighter unit of concurrent work: a thread without ident, registered by the index the
// OS layer gave its thread. The deriving class creates its thread with taskEntry as entry
// and itself as argument, then calls registerTask with the index.
class Task {
public:
    static constexpr int kRegistryCapacity = 128;
    static constexpr std::uint32_t kIdleSleepMs = 10000;

    Task(zeb::exception::IExceptionHandler* handler,
         const zeb::exception::ISafetyActuationConfiguration& configuration, zeb::hw::IOsShell* osShell);

    virtual void run() = 0;
    virtual void idleForever();

    // Enters the task into the task registry under the index (a later task under the same
    // index replaces it there).
    void registerTask(std::uint32_t index);
    // Nothing before registerTask.
    void setPriority(std::int32_t priority);

    std::uint32_t processIndex() const { return m_processIndex; }
    OSH_Mailbox mailbox() const { return m_mailbox; }
    bool isProtected() const { return m_protected != 0; }

    // The thread entry for oshCreateProcess / IOsShell::createProcess; argument = the task.
    static void taskEntry(void* argument);

protected:
    virtual ~Task() = default;
    zeb::hw::IOsShell* osShell() const { return m_osShell; }

    std::uint32_t m_processIndex = 0;
    // A deriving task that receives mail creates its mailbox here.
    OSH_Mailbox m_mailbox;

private:
    void runProtected();

    zeb::hw::IOsShell* m_osShell;
    zeb::exception::IExceptionHandler* m_handler;
    std::uint8_t m_protected;
};

// The registered task of a thread index, or none.
Task* findTask(std::uint32_t index);
