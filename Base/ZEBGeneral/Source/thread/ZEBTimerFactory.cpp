#include "Base/ZEBGeneral/Source/thread/ZEBTimerFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"
#include "Base/ZEBGeneral/Source/thread/ZEBSharedTimer.h"

namespace zeb::thread {

std::shared_ptr<IZEBTimer> ZEBTimerFactory::createTimer(const ProcessIdent& receiver, bool periodic,
                                                        std::int32_t id) {
    auto spTimer = std::make_shared<ZEBSharedTimer>(m_pScheduler);
    spTimer->setReceiver(receiver);
    spTimer->setPeriodic(periodic);
    spTimer->setId(id);
    return spTimer;
}

std::shared_ptr<IZEBTimer> ZEBTimerFactory::createTimer() {
    return std::make_shared<ZEBSharedTimer>(m_pScheduler);
}

namespace {
std::atomic<ZEBTimerFactory*> s_factory{nullptr};
} // namespace

IZEBTimerFactory& ZEBTimerFactory::instance() {
    return createOnce(s_factory, [] { return new ZEBTimerFactory(&SingletonTimerScheduler::instance()); });
}

} // namespace zeb::thread
