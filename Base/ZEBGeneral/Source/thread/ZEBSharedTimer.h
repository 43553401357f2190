#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/thread/IZEBTimer.h"

namespace zeb::thread {

class ITimerScheduler;

// A timer on the shared scheduler thread. Used by one client thread; no lock. Destroying
// it does not stop it.
class ZEBSharedTimer : public IZEBTimer {
public:
    explicit ZEBSharedTimer(ITimerScheduler* pScheduler) : m_pScheduler(pScheduler) {}

    void start() override;
    void stop() override;
    std::int32_t id() const override { return m_id; }
    bool isPeriodic() const override { return m_periodic != 0; }
    void setTimeout(std::int32_t ms) override { m_time = ms; }
    void setPeriodic(bool periodic) override { m_periodic = periodic ? 1 : 0; }
    void setId(std::int32_t id) override { m_id = id; }
    void setReceiver(const ProcessIdent& receiver) override { m_receiver = receiver; }

    std::int32_t timeout() const { return m_time; }
    const ProcessIdent& receiver() const { return m_receiver; }

private:
    ITimerScheduler* m_pScheduler;
    std::int32_t m_time = 0;
    std::uint8_t m_periodic = 1;
    std::int32_t m_id = 0;
    ProcessIdent m_receiver;
};

} // namespace zeb::thread
