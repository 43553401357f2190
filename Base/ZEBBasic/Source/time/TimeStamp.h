#pragma once

#include <cstdint>

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::time {

// A high-resolution stamp: counter ticks since the process's time base, the counter's
// frequency and the calendar second at which the time base was taken. Events carry it.
class TimeStamp {
public:
    TimeStamp() = default;
    // A ticksPerSecond of 0 throws AssertNotEqualFailure<unsigned long>.
    TimeStamp(unsigned long long ticks, unsigned long ticksPerSecond, long baseSeconds);

    unsigned long long ticks() const { return m_ticks; }
    unsigned long ticksPerSecond() const { return m_ticksPerSecond; }
    long baseSeconds() const { return m_baseSeconds; }

    bool operator==(const TimeStamp& other) const {
        return m_ticks == other.m_ticks && m_ticksPerSecond == other.m_ticksPerSecond &&
               m_baseSeconds == other.m_baseSeconds;
    }
    bool operator!=(const TimeStamp& other) const { return !(*this == other); }

    // Archive form: ticks (8 bytes), ticks per second (4), base seconds (4).
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    unsigned long long m_ticks = 0;
    std::uint32_t m_ticksPerSecond = 1;
    std::int32_t m_baseSeconds = 0;
};

} // namespace zeb::time

// Tracked whatever the program: the wire format must not depend on whether some part of a
// program happens to write stamps through pointers.
BOOST_CLASS_TRACKING(zeb::time::TimeStamp, boost::serialization::track_always)
