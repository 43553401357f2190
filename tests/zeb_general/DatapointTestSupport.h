#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"

namespace zeb::datapoint::test {

// One notification as a subscriber saw it.
struct Heard {
    std::string subscriber;
    Datapoint* datapoint;
    std::thread::id thread;
};

// A log shared by several subscribers, so that the order across them shows.
class NotificationLog {
public:
    void add(const std::string& name, Datapoint& datapoint) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back({name, &datapoint, std::this_thread::get_id()});
    }
    std::vector<Heard> heard() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> result;
        for (const auto& h : m_heard) {
            result.push_back(h.subscriber);
        }
        return result;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Heard> m_heard;
};

class RecordingSubscriber : public IDatapointSubscriber {
public:
    RecordingSubscriber(std::string name, NotificationLog& log) : m_name(std::move(name)), m_log(log) {}
    void notify(Datapoint& datapoint) override {
        m_log.add(m_name, datapoint);
        if (m_onNotify) {
            m_onNotify(datapoint);
        }
    }
    // Runs after the notification is logged (to act from within notify).
    std::function<void(Datapoint&)> m_onNotify;

private:
    std::string m_name;
    NotificationLog& m_log;
};

} // namespace zeb::datapoint::test
