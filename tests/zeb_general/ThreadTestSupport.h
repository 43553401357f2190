#pragma once

// Runnables and a completion recorder shared by the worker-thread tests.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/thread/IRunnable.h"

namespace threadtest {

inline constexpr auto kBound = std::chrono::seconds(5);

class FunctionRunnable : public zeb::thread::IRunnable {
public:
    explicit FunctionRunnable(std::function<void()> body) : m_body(std::move(body)) {}
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

// Keeps the subjects of the completion events dispatched to it.
class CompletionRecorder : public zeb::events::IEventDispatcher {
public:
    void dispatch(const zeb::events::EventPtr& spEvent) override {
        auto* completion = dynamic_cast<zeb::events::CompletionEvent*>(spEvent.get());
        if (completion != nullptr && onCompletion) {
            onCompletion(*completion);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        subjects.push_back(completion != nullptr ? completion->getSubject() : nullptr);
        m_changed.notify_all();
    }
    bool waitForCount(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kBound, [&] { return subjects.size() >= count; });
    }
    std::vector<zeb::events::IAsynchCompletionToken*> snapshot() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return subjects;
    }

    std::function<void(const zeb::events::CompletionEvent&)> onCompletion;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<zeb::events::IAsynchCompletionToken*> subjects;
};

// A one-shot gate a runnable can wait at, bounded.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kBound, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace threadtest
