#include "Base/ZEBGeneral/Source/job/JobSpooler.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "Base/Hw/Posix/ChecksumLine.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/job/FunctionCommand.h"
#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/thread/IWorkerThread.h"
#include "Base/ZEBGeneral/Source/thread/WorkerThreadPool.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"

namespace zeb::job {

namespace {

using zeb::thread::IRunnable;
using zeb::thread::IWorkerThread;

// The record of one submitted job. Releasing it releases its thread, which checks the
// thread back into the pool.
class SpooledJob : public IRunnable, public zeb::memory::SmallObject<512> {
public:
    SpooledJob(std::uint32_t sequence, std::int32_t id, std::shared_ptr<IRunnable> spJob,
               std::int32_t timeoutMs, std::int32_t priority, std::shared_ptr<IJobListener> spListener)
        : sequence(sequence), id(id), spJob(std::move(spJob)), timeoutMs(timeoutMs), priority(priority),
          spListener(std::move(spListener)) {}

    // A job that throws must not keep its place for ever: the worker thread reports no
    // completion for a runnable that throws, so the exception stops here, is reported, and
    // the job ends like any other.
    void run() override {
        try {
            spJob->run();
        } catch (const std::exception& e) {
            consolePrintf("JobSpooler: job %d failed: %s\n", static_cast<int>(id), e.what());
        } catch (...) {
            consolePrintf("JobSpooler: job %d failed: unknown exception\n", static_cast<int>(id));
        }
    }

    const std::uint32_t sequence;
    const std::int32_t id;
    std::shared_ptr<IRunnable> spJob;
    const std::int32_t timeoutMs;
    const std::int32_t priority;
    std::shared_ptr<IJobListener> spListener;
    std::shared_ptr<IWorkerThread> spThread;
};

using SpooledJobPtr = std::shared_ptr<SpooledJob>;

// Heap order: the top is the job that must start first (highest priority, then the
// earliest submission).
struct StartsLater {
    bool operator()(const SpooledJobPtr& a, const SpooledJobPtr& b) const {
        if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        return a->sequence > b->sequence;
    }
};

} // namespace

class JobSpooler::Impl : public zeb::events::EventHandler<
                             zeb::util::TypeList<detail::JobTimeoutEvent, zeb::events::CompletionEvent>>,
                         public zeb::memory::IObjectPoolListener {
public:
    Impl(zeb::events::IEventService* pEventService, zeb::time::ITimerService* pTimerService,
         zeb::thread::IWorkerThreadPool* pThreadPool, IJobIdGenerator* pJobIdGenerator,
         std::int32_t maxRunning, std::int32_t defaultPriority)
        : m_pEventService(pEventService), m_pTimerService(pTimerService), m_pThreadPool(pThreadPool),
          m_pJobIdGenerator(pJobIdGenerator), m_maxRunning(maxRunning), m_defaultPriority(defaultPriority) {
        zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
        zeb::assert::assertNotNull(pTimerService, "pTimerService", __FILE__, __LINE__);
        zeb::assert::assertNotNull(pThreadPool, "pThreadPool", __FILE__, __LINE__);
        zeb::assert::assertNotNull(pJobIdGenerator, "pJobIdGenerator", __FILE__, __LINE__);
        const Impl* self = this;
        m_tag = zeb::hw::hashBytes(&self, 4, 0);
        m_pEventService->addHandler(this);
        m_pThreadPool->addListener(this);
    }

    ~Impl() override {
        m_pThreadPool->removeListener(this);
        m_pEventService->removeHandler(this);
        std::vector<SpooledJobPtr> waiting;
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            waiting.swap(m_waiting);
        }
        waiting.clear();
        m_running.clear();
    }

    std::int32_t submit(const std::shared_ptr<IRunnable>& spJob, std::int32_t timeoutMs,
                        std::int32_t priority, const std::shared_ptr<IJobListener>& spListener) {
        zeb::assert::assertNotNull(spJob.get(), "spJob", __FILE__, __LINE__);
        zeb::assert::assertNotNull(spListener.get(), "spListener", __FILE__, __LINE__);
        const std::int32_t id = m_pJobIdGenerator->nextId();
        const std::uint32_t sequence = m_submissions.fetch_add(1);
        SpooledJobPtr spRecord(new SpooledJob(sequence, id, spJob, timeoutMs, priority, spListener));
        runInContext([this, spRecord] { enqueue(spRecord); });
        return id;
    }

    std::int32_t defaultPriority() const { return m_defaultPriority; }

    bool cancel(std::int32_t jobId) {
        SpooledJobPtr spRecord;
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            spRecord = takeWaiting(jobId);
        }
        if (!spRecord) {
            return false;
        }
        runInContext([spRecord] { spRecord->spListener->jobCanceled(spRecord->id); });
        return true;
    }

    void handle(const zeb::events::CompletionEvent& event) override {
        auto it = std::find_if(m_running.begin(), m_running.end(), [&](const SpooledJobPtr& r) {
            return static_cast<zeb::events::IAsynchCompletionToken*>(r.get()) == event.getSubject();
        });
        if (it == m_running.end()) {
            return;
        }
        SpooledJobPtr spRecord = *it;
        m_running.erase(it);
        m_runningCount.store(static_cast<std::int32_t>(m_running.size()));
        spRecord->spListener->jobCompleted(spRecord->id);
        // Releasing the record returns its thread to the pool, whose notification starts the
        // next waiting job.
        spRecord.reset();
    }

    void handle(const detail::JobTimeoutEvent& event) override {
        if (event.spoolerTag() != m_tag) {
            return;
        }
        SpooledJobPtr spWaiting;
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            spWaiting = takeWaiting(event.jobId());
        }
        if (spWaiting) {
            spWaiting->spListener->jobTimedOut(spWaiting->id, false);
        } else {
            auto it = std::find_if(m_running.begin(), m_running.end(),
                                   [&](const SpooledJobPtr& r) { return r->id == event.jobId(); });
            if (it != m_running.end()) {
                SpooledJobPtr spRunning = *it;
                spRunning->spListener->jobTimedOut(spRunning->id, true);
            }
        }
        startWaitingJobs();
    }

    // Runs on the thread that checked a thread in, with the pool's lock held.
    void onItemCheckedIn() override {
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            // At the limit no waiting job could take the thread: leave it in the pool rather
            // than take it and hand it straight back, which would notify again.
            if (m_waiting.empty() || m_runningCount.load() >= m_maxRunning) {
                return;
            }
        }
        IWorkerThread* pThread = nullptr;
        try {
            pThread = m_pThreadPool->checkOut();
        } catch (const std::exception&) {
            pThread = nullptr;
        }
        zeb::assert::assertNotNull(pThread, "spThread", __FILE__, __LINE__);
        std::shared_ptr<IWorkerThread> spThread = holdThread(pThread);
        runInContext([this, spThread] { startWithThread(spThread); });
    }

private:
    std::shared_ptr<IWorkerThread> holdThread(IWorkerThread* pThread) {
        zeb::thread::IWorkerThreadPool* pPool = m_pThreadPool;
        return std::shared_ptr<IWorkerThread>(pThread, [pPool](IWorkerThread* p) { pPool->checkIn(p); });
    }

    void runInContext(std::function<void()> work) {
        zeb::thread::IThread* pThread = m_pEventService->thread();
        if (pThread != nullptr && pThread->isCurrentThread()) {
            work();
            return;
        }
        // The context's event service executes commands in its own thread.
        std::shared_ptr<zeb::events::ICommand> spCommand(new zeb::events::FunctionCommand(std::move(work)));
        m_pEventService->dispatch(zeb::events::EventPtr(new zeb::events::CommandEvent(spCommand, nullptr)));
    }

    // Under the lock.
    SpooledJobPtr takeWaiting(std::int32_t jobId) {
        auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                               [&](const SpooledJobPtr& r) { return r->id == jobId; });
        if (it == m_waiting.end()) {
            return nullptr;
        }
        SpooledJobPtr spRecord = *it;
        m_waiting.erase(it);
        std::make_heap(m_waiting.begin(), m_waiting.end(), StartsLater());
        return spRecord;
    }

    // Under the lock; the top of the heap leaves.
    void popFirstWaiting() {
        std::pop_heap(m_waiting.begin(), m_waiting.end(), StartsLater());
        m_waiting.pop_back();
    }

    void enqueue(const SpooledJobPtr& spRecord) {
        if (spRecord->timeoutMs != 0) {
            zeb::time::TimeEventPtr spTimeout(new detail::JobTimeoutEvent(m_tag, spRecord->id));
            m_pTimerService->schedule(spTimeout, spRecord->timeoutMs);
        }
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            m_waiting.push_back(spRecord);
            std::push_heap(m_waiting.begin(), m_waiting.end(), StartsLater());
        }
        startWaitingJobs();
    }

    void startWaitingJobs() {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        while (!m_waiting.empty()) {
            if (!startJob(m_waiting.front(), nullptr)) {
                break;
            }
            popFirstWaiting();
        }
    }

    void startWithThread(const std::shared_ptr<IWorkerThread>& spThread) {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        if (m_waiting.empty()) {
            return; // dropping the thread returns it to the pool
        }
        SpooledJobPtr spFirst = m_waiting.front();
        // Only a pool shared with others can leave us at the limit here; the job then keeps
        // waiting and the thread goes back.
        if (startJob(spFirst, spThread)) {
            popFirstWaiting();
        }
    }

    bool startJob(const SpooledJobPtr& spRecord, std::shared_ptr<IWorkerThread> spThread) {
        if (static_cast<std::int32_t>(m_running.size()) >= m_maxRunning) {
            return false;
        }
        if (!spThread) {
            IWorkerThread* pThread = nullptr;
            try {
                pThread = m_pThreadPool->checkOut();
            } catch (const std::exception&) {
                return false;
            }
            if (pThread == nullptr) {
                return false;
            }
            spThread = holdThread(pThread);
        }
        m_running.push_back(spRecord);
        m_runningCount.store(static_cast<std::int32_t>(m_running.size()));
        spRecord->spThread = spThread;
        spThread->setPriority(spRecord->priority);
        spThread->execute(spRecord.get(), m_pEventService);
        return true;
    }

    zeb::events::IEventService* m_pEventService;
    zeb::time::ITimerService* m_pTimerService;
    zeb::thread::IWorkerThreadPool* m_pThreadPool;
    IJobIdGenerator* m_pJobIdGenerator;
    std::int32_t m_maxRunning;
    std::int32_t m_defaultPriority;
    std::atomic<std::uint32_t> m_submissions{0};
    std::vector<SpooledJobPtr> m_waiting;
    std::vector<SpooledJobPtr> m_running;
    // The size of the running list, for the pool listener on other threads.
    std::atomic<std::int32_t> m_runningCount{0};
    zeb::thread::CriticalSection m_lock;
    std::uint32_t m_tag = 0;
};

JobSpooler::JobSpooler(zeb::events::IEventService* pEventService, zeb::time::ITimerService* pTimerService,
                       zeb::thread::IWorkerThreadPool* pThreadPool, IJobIdGenerator* pJobIdGenerator,
                       std::int32_t maxRunning, std::int32_t defaultPriority)
    : m_pImpl(new Impl(pEventService, pTimerService, pThreadPool, pJobIdGenerator, maxRunning,
                       defaultPriority)) {}

JobSpooler::~JobSpooler() {
    delete m_pImpl;
}

std::int32_t JobSpooler::submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                                std::int32_t priority, const std::shared_ptr<IJobListener>& spListener) {
    return m_pImpl->submit(spJob, timeoutMs, priority, spListener);
}

std::int32_t JobSpooler::submit(const std::shared_ptr<zeb::thread::IRunnable>& spJob, std::int32_t timeoutMs,
                                const std::shared_ptr<IJobListener>& spListener) {
    return m_pImpl->submit(spJob, timeoutMs, m_pImpl->defaultPriority(), spListener);
}

bool JobSpooler::cancel(std::int32_t jobId) {
    return m_pImpl->cancel(jobId);
}

} // namespace zeb::job
