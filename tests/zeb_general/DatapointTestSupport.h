#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"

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

// Two distinct values of each scalar kind, and of each vector kind's elements.
template <class I> struct Values;
template <> struct Values<LongDatapoint> {
    static std::int32_t first() { return -2147483647 - 1; }
    static std::int32_t second() { return 17; }
};
template <> struct Values<FloatDatapoint> {
    static float first() { return 1.5f; }
    static float second() { return -0.25f; }
};
template <> struct Values<BoolDatapoint> {
    static bool first() { return true; }
    static bool second() { return false; }
};
template <> struct Values<StringDatapoint> {
    static ZEBString first() { return ZEBString("Boom angle"); }
    static ZEBString second() { return ZEBString(""); }
};
template <> struct Values<StringUCDatapoint> {
    static ZEBStringUC first() { return ZEBStringUC(u"\u00c4rm"); }
    static ZEBStringUC second() { return ZEBStringUC(u"x"); }
};
template <> struct Values<WordDatapoint> {
    static std::uint16_t first() { return 65535; }
    static std::uint16_t second() { return 1; }
};
template <> struct Values<DWordDatapoint> {
    static std::uint32_t first() { return 4294967295u; }
    static std::uint32_t second() { return 2; }
};
template <> struct Values<DoubleDatapoint> {
    static double first() { return 1e300; }
    static double second() { return -3.5; }
};

template <> struct Values<LongVectorDatapoint> : Values<LongDatapoint> {};
template <> struct Values<FloatVectorDatapoint> : Values<FloatDatapoint> {};
template <> struct Values<BoolVectorDatapoint> : Values<BoolDatapoint> {};
template <> struct Values<WordVectorDatapoint> : Values<WordDatapoint> {};
template <> struct Values<DWordVectorDatapoint> : Values<DWordDatapoint> {};
template <> struct Values<DoubleVectorDatapoint> : Values<DoubleDatapoint> {};

using ScalarKinds = ::testing::Types<LongDatapoint, FloatDatapoint, BoolDatapoint, StringDatapoint,
                                     StringUCDatapoint, WordDatapoint, DWordDatapoint, DoubleDatapoint>;
using VectorKinds = ::testing::Types<LongVectorDatapoint, FloatVectorDatapoint, BoolVectorDatapoint,
                                     WordVectorDatapoint, DWordVectorDatapoint, DoubleVectorDatapoint>;

} // namespace zeb::datapoint::test
