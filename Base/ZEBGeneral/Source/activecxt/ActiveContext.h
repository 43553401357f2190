#pragma once

// An active context: one framework thread with its own event queue and event service.

#include <cstdint>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"

namespace zeb::thread {
class ZEBWorkerThread;
}

namespace zeb::activecxt {

class IActiveContext {
public:
    virtual ~IActiveContext() = default;
    virtual void start() = 0;
    virtual zeb::events::IEventService* getEventService() = 0;
    virtual ZEBString getName() const = 0;
};

// The thread is created suspended (it runs once the platform starts all processes) and
// serves its queue once start has been called. The event service is entered in the event
// dispatcher registry under the context's process ident (a default ident is not entered).
class ActiveContext : public IActiveContext {
public:
    static constexpr int kDefaultStackSize = 16384;
    static constexpr int kDefaultQueueLength = 100;

    ActiveContext(const char* name, const ProcessIdent& process, int priority, int stackSize, int queueLength,
                  void* pLogGroup = nullptr);
    ActiveContext(const char* name, const ProcessIdent& process, int priority, void* pLogGroup = nullptr);
    ~ActiveContext() override;
    ActiveContext(const ActiveContext&) = delete;
    ActiveContext& operator=(const ActiveContext&) = delete;

    void start() override;
    zeb::events::IEventService* getEventService() override { return m_pEventService; }
    ACEventService& eventService() { return *m_pEventService; }
    ZEBString getName() const override { return m_name; }
    const ProcessIdent& process() const { return m_process; }
    int queueLength() const { return m_queueLength; }

private:
    class Loop;

    ZEBString m_name;
    ProcessIdent m_process;
    int m_queueLength;
    ACEventService* m_pEventService;
    Loop* m_pLoop;
    zeb::thread::ZEBWorkerThread* m_pThread;
    bool m_started = false;
};

} // namespace zeb::activecxt
