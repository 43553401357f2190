#pragma once

#include <cstdint>

namespace zeb::hw {

// Millisecond ticks are 32-bit and wrap after about 49.7 days. Compare them only through
// these helpers: a plain < or - on two ticks goes wrong once the counter has wrapped.

// Signed distance from earlier to later; correct while the two are less than 2^31 ms apart.
inline std::int32_t tickDiff(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

// True when tick a lies before tick b.
inline bool tickBefore(std::uint32_t a, std::uint32_t b) {
    return tickDiff(b, a) > 0;
}

// True when now has reached or passed the deadline.
inline bool tickReached(std::uint32_t now, std::uint32_t deadline) {
    return tickDiff(now, deadline) >= 0;
}

// Milliseconds elapsed since start (unsigned, for durations shorter than the wrap).
inline std::uint32_t tickElapsed(std::uint32_t now, std::uint32_t start) {
    return now - start;
}

} // namespace zeb::hw
