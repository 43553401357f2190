#include "Base/ZEBGeneral/Source/thread/ZEBSharedTimer.h"

#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"

namespace zeb::thread {

void ZEBSharedTimer::start() {
    m_pScheduler->schedule(&m_receiver, m_time, m_periodic != 0 ? 0 : 1, m_id);
}

void ZEBSharedTimer::stop() {
    m_pScheduler->cancelTimer(&m_receiver, m_id);
}

} // namespace zeb::thread
