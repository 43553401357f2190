#include "Base/ZEBGeneral/Source/job/JobListenerFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/job/JobEvents.h"

namespace zeb::job {

namespace {

class DontCareListener : public IJobListener {
public:
    void jobCompleted(std::int32_t) override {}
    void jobTimedOut(std::int32_t, bool) override {}
    void jobCanceled(std::int32_t) override {}
};

class DispatchingListener : public IJobListener {
public:
    explicit DispatchingListener(std::shared_ptr<zeb::events::IEventDispatcher> spDispatcher)
        : m_spDispatcher(std::move(spDispatcher)) {}
    void jobCompleted(std::int32_t jobId) override {
        m_spDispatcher->dispatch(zeb::events::EventPtr(new EvJobCompleted(jobId)));
    }
    void jobTimedOut(std::int32_t jobId, bool wasRunning) override {
        m_spDispatcher->dispatch(zeb::events::EventPtr(new EvJobTimeout(jobId, wasRunning)));
    }
    void jobCanceled(std::int32_t jobId) override {
        m_spDispatcher->dispatch(zeb::events::EventPtr(new EvJobCanceled(jobId)));
    }

private:
    std::shared_ptr<zeb::events::IEventDispatcher> m_spDispatcher;
};

std::atomic<DontCareListener*> s_pDontCare{nullptr};

} // namespace

std::shared_ptr<IJobListener> dontCareListener() {
    DontCareListener& listener = createOnce(s_pDontCare, [] { return new DontCareListener(); });
    return std::shared_ptr<IJobListener>(&listener, [](IJobListener*) {});
}

std::shared_ptr<IJobListener>
dispatchingListener(const std::shared_ptr<zeb::events::IEventDispatcher>& spEventDispatcher) {
    zeb::assert::assertNotNull(spEventDispatcher.get(), "spEventDispatcher", __FILE__, __LINE__);
    return std::make_shared<DispatchingListener>(spEventDispatcher);
}

} // namespace zeb::job
