#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/thread/IRunnable.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"

class ZEBMail;

namespace zeb::thread {

// A named thread without event service: runs one runnable at a time on request and owns a
// mailbox of process mails that only the thread itself may read.
class ILightWeightThread : public IThread {
public:
    ~ILightWeightThread() override = default;
    virtual bool isBusy() const = 0;
    // False at once on the thread itself; otherwise waits until no runnable is handed over
    // or running, and gives true.
    virtual bool waitIdle() = 0;
    // A null runnable throws AssertNotNullFailure "r"; while busy IllegalStateException
    // "I'm busy".
    virtual void invoke(IRunnable* r) = 0;
    // Waits while the mailbox is full.
    virtual void sendMail(const ZEBMail& mail) = 0;
    // Time-out 0: no waiting; -1: waits for ever. Another thread gets IllegalStateException
    // "Only this thread may read messages.".
    virtual bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) = 0;
};

namespace detail {
class LightWeightThreadImpl;
}

class LightWeightThread : public ILightWeightThread {
public:
    // The thread is created suspended and starts with the other threads of the process.
    LightWeightThread(const ZEBString& name, std::int32_t priority, int stackSize, int mailboxLength);
    // The OS thread, its events and its mailbox live on until the program ends.
    ~LightWeightThread() override;
    LightWeightThread(const LightWeightThread&) = delete;
    LightWeightThread& operator=(const LightWeightThread&) = delete;

    ZEBString getName() const override;
    bool isCurrentThread() const override;
    void setPriority(int priority) override;
    int getPriority() const override;
    bool isBusy() const override;
    bool waitIdle() override;
    void invoke(IRunnable* r) override;
    void sendMail(const ZEBMail& mail) override;
    bool receiveMail(ZEBMail& mail, std::int32_t timeoutMs) override;

private:
    detail::LightWeightThreadImpl* m_pImpl;
};

} // namespace zeb::thread
