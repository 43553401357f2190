#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/thread/IZEBTimer.h"

namespace zeb::thread {

class ITimerScheduler;

class IZEBTimerFactory {
public:
    // Receiver, periodic flag and id set; time 0.
    virtual std::shared_ptr<IZEBTimer> createTimer(const ProcessIdent& receiver, bool periodic,
                                                   std::int32_t id) = 0;
    // Periodic, time 0, id 0, no receiver.
    virtual std::shared_ptr<IZEBTimer> createTimer() = 0;
    virtual ~IZEBTimerFactory() = default;
};

// Makes shared timers on one scheduler.
class ZEBTimerFactory : public IZEBTimerFactory {
public:
    explicit ZEBTimerFactory(ITimerScheduler* pScheduler) : m_pScheduler(pScheduler) {}
    std::shared_ptr<IZEBTimer> createTimer(const ProcessIdent& receiver, bool periodic,
                                           std::int32_t id) override;
    std::shared_ptr<IZEBTimer> createTimer() override;

    // The factory on the process-wide scheduler, created on first use under the singleton
    // lock and kept for the life of the process.
    static IZEBTimerFactory& instance();

private:
    ITimerScheduler* m_pScheduler;
};

} // namespace zeb::thread
