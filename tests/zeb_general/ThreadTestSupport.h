#pragma once

// Runnables, a completion recorder and a stand-in sync master shared by the thread tests.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "Base/ZEBGeneral/Source/SyncProcess.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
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

// Stands in for the sync master of one group (in a node, its I/O process): registers the
// given process as the group's master, learns the members from their registration mails and
// drives the cycle with the group's pulses. The master's mails come from `next(mail, bound)`
// of a mail source (a process that hands on what it receives). The group is process-wide:
// one stand-in per group and test process.
template <class MailSource> class SyncMasterStandIn {
public:
    SyncMasterStandIn(MailSource& mails, const ProcessIdent& master, std::int32_t group)
        : m_mails(mails), m_group(group) {
        registerSyncMaster(master, group);
    }

    // Waits until `count` members have registered in all; any other mail meanwhile is wrong.
    bool awaitMembers(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 2 * kBound;
        while (m_members.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            ZEBMail mail;
            if (left.count() <= 0 || !m_mails.next(mail, left) ||
                mail.getMsgId() != SyncRegisterMail::kMessageId) {
                return false;
            }
            m_members.insert(mail.getSender().processId());
        }
        return true;
    }

    // One cycle: the sync pulse until every member has reported ready, then the post-run
    // pulse until every member has reported again (a member that is not waiting at a pulse
    // misses it, so the pulse is repeated). A member that registers meanwhile joins the
    // cycle. False on any other mail or when the members do not answer in time.
    bool cycle() {
        return collect(&pulseSync, SyncReadyMail::kMessageId) &&
               collect(&pulsePostRun, PostRunReadyMail::kMessageId);
    }

    std::size_t members() const { return m_members.size(); }
    bool isMember(std::int32_t processId) const { return m_members.count(processId) != 0; }

private:
    bool collect(void (*pulse)(std::int32_t), std::int32_t readyId) {
        using namespace std::chrono_literals;
        std::set<std::int32_t> ready;
        for (int attempt = 0; attempt < 250 && (m_members.empty() || ready.size() < m_members.size());
             ++attempt) {
            pulse(m_group);
            ZEBMail mail;
            while (ready.size() < m_members.size() && m_mails.next(mail, 20ms)) {
                if (mail.getMsgId() == SyncRegisterMail::kMessageId) {
                    m_members.insert(mail.getSender().processId());
                    continue;
                }
                if (mail.getMsgId() != readyId || m_members.count(mail.getSender().processId()) == 0) {
                    return false;
                }
                ready.insert(mail.getSender().processId());
            }
        }
        return !m_members.empty() && ready.size() == m_members.size();
    }

    MailSource& m_mails;
    std::int32_t m_group;
    std::set<std::int32_t> m_members;
};

} // namespace threadtest
