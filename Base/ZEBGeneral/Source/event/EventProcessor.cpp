#include "Base/ZEBGeneral/Source/event/EventProcessor.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"
#include "Base/ZEBGeneral/Source/event/PriorityEventQueue.h"

namespace zeb::events::detail {

class EventProcessorImpl {
public:
    using HandlerList = std::list<IEventHandler*>;
    enum Operation { kAdd = 0, kRemove = 1 };

    EventProcessorImpl() : m_pCurrent(&m_first), m_pOther(&m_second) {}

    void post(const EventPtr& spEvent) {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_queue.push(spEvent);
    }

    void post(const EventPtr& spFirst, const EventPtr& spSecond) {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_queue.push(spFirst);
        m_queue.push(spSecond);
    }

    void addHandler(IEventHandler* h) {
        zeb::assert::assertNotNull(h, "h", __FILE__, __LINE__);
        m_pending.emplace_back(kAdd, h);
        applyPending();
    }

    void removeHandler(IEventHandler* h) {
        m_pending.emplace_back(kRemove, h);
        applyPending();
    }

    bool processEvents(bool catchAll) {
        applyPending();
        // Cleared on every way out, also when a handler's exception leaves.
        struct ProcessingFlag {
            bool& flag;
            explicit ProcessingFlag(bool& f) : flag(f) { flag = true; }
            ~ProcessingFlag() { flag = false; }
        } processing(m_processing);

        bool result = true;
        for (;;) {
            EventPtr spEvent;
            {
                std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
                if (m_queue.empty()) {
                    break;
                }
                spEvent = m_queue.top();
                m_queue.pop();
            }
            // Handlers run without the lock, so other threads can post meanwhile.
            const bool delivered = deliver(catchAll, spEvent);
            applyPending();
            if (!delivered) {
                result = false;
            }
            if (spEvent == nullEvent()) {
                break;
            }
        }
        return result;
    }

    bool deliver(bool catchAll, const EventPtr& spEvent) {
        bool result = true;
        // Bring back the registration order: served handlers first, then those that an
        // earlier pass did not reach.
        m_pOther->splice(m_pOther->end(), *m_pCurrent);
        std::swap(m_pCurrent, m_pOther);

        while (!m_pCurrent->empty() && !spEvent->flag()) {
            IEventHandler* h = m_pCurrent->front();
            try {
                h->handle(*spEvent);
            } catch (const std::exception&) {
                markServed(h);
                if (!catchAll) {
                    throw;
                }
                result = false;
                continue;
            } catch (...) {
                markServed(h);
                if (!catchAll) {
                    ZEB_THROW(zeb::exception::BaseException,
                              "Unknown exception caught during event processing.");
                }
                result = false;
                continue;
            }
            markServed(h);
        }
        return result;
    }

    bool isProcessing() const { return m_processing; }

    int getHandlerCount() const { return static_cast<int>(m_first.size() + m_second.size()); }

private:
    // Moves a handler that has just had its turn behind the served ones, unless it was
    // removed while it was being served.
    void markServed(IEventHandler* h) {
        if (!m_pCurrent->empty() && m_pCurrent->front() == h) {
            m_pOther->splice(m_pOther->end(), *m_pCurrent, m_pCurrent->begin());
        }
    }

    static bool contains(const HandlerList& list, IEventHandler* h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    }

    void applyPending() {
        while (!m_pending.empty()) {
            const std::pair<int, IEventHandler*> op = m_pending.back();
            if (op.first == kAdd) {
                if (!contains(*m_pCurrent, op.second) && !contains(*m_pOther, op.second)) {
                    m_pCurrent->push_back(op.second);
                }
            } else {
                auto it = std::find(m_pCurrent->begin(), m_pCurrent->end(), op.second);
                if (it != m_pCurrent->end()) {
                    m_pCurrent->erase(it);
                } else {
                    m_pOther->remove(op.second);
                }
            }
            m_pending.pop_back();
        }
    }

    HandlerList m_first;
    HandlerList m_second;
    HandlerList* m_pCurrent;
    HandlerList* m_pOther;
    PriorityEventQueue m_queue;
    zeb::thread::CriticalSection m_lock;
    std::vector<std::pair<int, IEventHandler*>> m_pending;
    bool m_processing = false;
};

} // namespace zeb::events::detail

namespace zeb::events {

EventProcessor::EventProcessor() : m_pImpl(new detail::EventProcessorImpl()) {}

EventProcessor::~EventProcessor() {
    try {
        delete m_pImpl;
    } catch (...) {
    }
}

void EventProcessor::post(const EventPtr& spEvent) {
    m_pImpl->post(spEvent);
}

void EventProcessor::post(const EventPtr& spFirst, const EventPtr& spSecond) {
    m_pImpl->post(spFirst, spSecond);
}

void EventProcessor::addHandler(IEventHandler* h) {
    m_pImpl->addHandler(h);
}

void EventProcessor::removeHandler(IEventHandler* h) {
    m_pImpl->removeHandler(h);
}

bool EventProcessor::processEvents(bool catchAll) {
    return m_pImpl->processEvents(catchAll);
}

bool EventProcessor::isProcessing() const {
    return m_pImpl->isProcessing();
}

bool EventProcessor::deliver(const EventPtr& spEvent) {
    return m_pImpl->deliver(true, spEvent);
}

int EventProcessor::getHandlerCount() const {
    return m_pImpl->getHandlerCount();
}

} // namespace zeb::events
