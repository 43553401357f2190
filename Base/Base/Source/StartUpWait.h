#pragma once

#include <cstdint>
#include <functional>

// The start-up's waits for other threads and nodes. They have no limit (a rig must not
// start half-configured), but a node that waits long says on its console what it waits
// for, once every reminder interval, so that a misconfigured node never hangs in silence.
namespace startup {

inline constexpr std::uint32_t kPollMs = 100;
inline constexpr std::uint32_t kDefaultReminderMs = 5000;

// Polls `done` every pollMs; before each sleep calls `eachPoll` (when given). Every reminder
// interval prints "Still waiting for %s (%u s)".
void waitFor(const char* what, const std::function<bool()>& done, std::uint32_t pollMs = kPollMs,
             const std::function<void()>& eachPoll = {});
// The start-up's console lines (the framework's text output); tests may catch them.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
using LineSink = void (*)(const char* line);
// Every printed line also goes to the sink (none: console only).
void setLineSink(LineSink sink);

// Test support: the reminder interval (0 restores the default).
void setReminderInterval(std::uint32_t ms);
std::uint32_t reminderInterval();

} // namespace startup
