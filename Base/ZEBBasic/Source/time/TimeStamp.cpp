#include "Base/ZEBBasic/Source/time/TimeStamp.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

namespace zeb::time {

TimeStamp::TimeStamp(unsigned long long ticks, unsigned long ticksPerSecond, long baseSeconds)
    : m_ticks(ticks), m_ticksPerSecond(static_cast<std::uint32_t>(ticksPerSecond)),
      m_baseSeconds(static_cast<std::int32_t>(baseSeconds)) {
    ZEB_REQUIRE_NOT_EQUAL(ticksPerSecond, 0UL);
}

void TimeStamp::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    const unsigned long perSecond = m_ticksPerSecond;
    const long base = m_baseSeconds;
    archive << m_ticks << perSecond << base;
}

void TimeStamp::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    unsigned long long ticks = 0;
    unsigned long perSecond = 0;
    long base = 0;
    archive >> ticks >> perSecond >> base;
    // A stamp never has 0 ticks per second; a lying archive must not make one.
    if (perSecond == 0) {
        ZEB_THROW(zeb::exception::SerializationException, "TimeStamp with 0 ticks per second");
    }
    m_ticks = ticks;
    m_ticksPerSecond = static_cast<std::uint32_t>(perSecond);
    m_baseSeconds = static_cast<std::int32_t>(base);
}

} // namespace zeb::time
