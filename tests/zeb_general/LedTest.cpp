#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <map>
#include <vector>

#include "Base/Hw/Posix/LedDriver.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/thread/Led.h"
#include "ZebGeneralTestSupport.h"

using zeb::thread::ILedIo;
using zeb::thread::LedPattern;

namespace {

struct Stop {};

// Runs the pattern in virtual time: commands arrive at given times, sleeps and waits only
// advance the clock, and every LED change is kept with its time. Ends at the given time.
class VirtualLeds : public ILedIo {
public:
    explicit VirtualLeds(std::int64_t endMs) : m_end(endMs) {}

    bool waitCommand(std::int32_t timeoutMs, std::int32_t& command) override {
        auto next = commands.begin();
        if (next != commands.end() && next->first <= now + timeoutMs) {
            now = std::max(now, next->first);
            command = next->second;
            commands.erase(next);
            return true;
        }
        advance(timeoutMs);
        return false;
    }
    void sleep(std::int32_t ms) override { advance(ms); }
    void setLed(int led, bool on) override { change(led, on ? 1 : 0); }
    void toggleLed(int led) override { change(led, 1 - state[led]); }

    // The times at which the LED went on (or off).
    std::vector<std::int64_t> edges(int led, bool on) const {
        std::vector<std::int64_t> out;
        for (const auto& c : changes) {
            if (c.led == led && c.on == on) {
                out.push_back(c.at);
            }
        }
        return out;
    }
    int stateAt(int led, std::int64_t at) const {
        int s = 0;
        for (const auto& c : changes) {
            if (c.led == led && c.at <= at) {
                s = c.on;
            }
        }
        return s;
    }

    std::multimap<std::int64_t, std::int32_t> commands;
    std::int64_t now = 0;

private:
    struct Change {
        std::int64_t at;
        int led;
        int on;
    };
    void advance(std::int64_t ms) {
        now += ms;
        if (now >= m_end) {
            throw Stop();
        }
    }
    void change(int led, int on) {
        if (state[led] != on) {
            changes.push_back(Change{now, led, on});
        }
        state[led] = on;
    }
    std::int64_t m_end;
    int state[3] = {0, 0, 0};
    std::vector<Change> changes;
};

void runUntilStop(LedPattern& pattern, VirtualLeds& leds) {
    try {
        pattern.run(leds);
    } catch (const Stop&) {
    }
}

} // namespace

TEST(LedPatternTest, StartUpPatternFlickersTheHeartbeatAndQuickModeBeatsFast) {
    LedPattern pattern(false);
    VirtualLeds leds(4000);
    runUntilStop(pattern, leds);
    // Off 1000, on with 16 toggles 60 ms apart, and again.
    const auto on = leds.edges(2, true);
    ASSERT_GE(on.size(), 10u);
    EXPECT_EQ(on[0], 1000);
    EXPECT_EQ(on[1], 1120) << "the first toggle at 1060 switches it off, the second back on";
    EXPECT_EQ(leds.edges(2, false)[0], 1060);
    // The sixteenth toggle leaves it on for an instant before the next off phase.
    EXPECT_EQ(on[8], 1960);
    ASSERT_GE(on.size(), 10u);
    EXPECT_EQ(on[9], 2960) << "second cycle after 1000 + 16 * 60 + 1000";

    LedPattern quick(true);
    VirtualLeds quickLeds(1000);
    runUntilStop(quick, quickLeds);
    EXPECT_EQ(quickLeds.edges(2, true), (std::vector<std::int64_t>{167, 501, 835}));
    EXPECT_EQ(quickLeds.edges(2, false), (std::vector<std::int64_t>{334, 668}));
}

TEST(LedPatternTest, HeartbeatPeriodsOfTheNormalOperationCommands) {
    struct Case {
        std::int32_t command;
        std::int64_t period;
    };
    for (const Case c : {Case{1, 1000}, Case{4, 167}, Case{5, 50}}) {
        LedPattern pattern(false);
        VirtualLeds leds(10 + 6 * c.period);
        leds.commands.emplace(10, c.command);
        runUntilStop(pattern, leds);
        const auto on = leds.edges(2, true);
        ASSERT_GE(on.size(), 2u) << c.command;
        EXPECT_EQ(on[0], 10 + c.period) << c.command;
        EXPECT_EQ(on[1] - on[0], 2 * c.period) << c.command;
        EXPECT_TRUE(pattern.enabled());
    }
}

TEST(LedPatternTest, IndicationsNeedNormalOperationAndLastEightyFiveQuickBeats) {
    {
        LedPattern pattern(false);
        VirtualLeds leds(3000);
        leds.commands.emplace(10, 2);
        leds.commands.emplace(20, 3);
        runUntilStop(pattern, leds);
        EXPECT_TRUE(leds.edges(1, true).empty());
        EXPECT_TRUE(leds.edges(0, true).empty());
        EXPECT_EQ(pattern.period(), 1000);
    }
    LedPattern pattern(false);
    VirtualLeds leds(20000);
    leds.commands.emplace(10, 1);
    leds.commands.emplace(20, 2);
    runUntilStop(pattern, leds);
    EXPECT_EQ(leds.edges(1, true), (std::vector<std::int64_t>{20}));
    // 85 heartbeats of 60 ms off and 60 ms on, then back to normal operation.
    EXPECT_EQ(leds.edges(1, false), (std::vector<std::int64_t>{20 + 85 * 120}));
    const auto on = leds.edges(2, true);
    EXPECT_EQ(on[0], 80);
    EXPECT_EQ(on[1], 200);
    EXPECT_EQ(pattern.period(), 1000);
    const auto afterIndication = std::upper_bound(on.begin(), on.end(), 20 + 85 * 120);
    ASSERT_NE(afterIndication, on.end());
    EXPECT_EQ(*afterIndication, 20 + 85 * 120 + 1000);
}

TEST(LedPatternTest, BothIndicationsEndTogetherWhenTheLaterRunsOut) {
    LedPattern pattern(false);
    VirtualLeds leds(20000);
    leds.commands.emplace(10, 1);
    leds.commands.emplace(20, 2);
    // During the off phase of the eleventh quick heartbeat.
    const std::int64_t second = 20 + 10 * 120 + 30;
    leds.commands.emplace(second, 3);
    runUntilStop(pattern, leds);
    const std::int64_t led0End = second + 85 * 120;
    // LED 1's countdown ran out first, but it stays on until LED 0's has too.
    EXPECT_EQ(leds.stateAt(1, led0End - 1), 1);
    EXPECT_EQ(leds.edges(1, false), (std::vector<std::int64_t>{led0End}));
    EXPECT_EQ(leds.edges(0, false), (std::vector<std::int64_t>{led0End}));
    EXPECT_EQ(pattern.period(), 1000);
}

TEST(LedPatternTest, StartUpCommandBringsBackTheFlickerButKeepsNormalOperationEnabled) {
    LedPattern pattern(false);
    VirtualLeds leds(5000);
    leds.commands.emplace(10, 1);
    leds.commands.emplace(20, 0);
    leds.commands.emplace(30, 2);
    leds.commands.emplace(40, 99); // ignored
    runUntilStop(pattern, leds);
    EXPECT_TRUE(pattern.enabled());
    EXPECT_EQ(leds.edges(1, true), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(pattern.period(), 60);
}

namespace {
// Set once a status LED process runs in this program; it owns the LED byte from then on.
bool g_ledProcessRunning = false;
std::vector<std::uint8_t> g_shown;
void keep(std::uint8_t byte) {
    g_shown.push_back(byte);
}
} // namespace

TEST(LedDriverTest, LedsAreBitsOfOneByteAndEveryChangeIsShown) {
    if (g_ledProcessRunning) {
        GTEST_SKIP() << "a status LED process of an earlier test drives the LEDs";
    }
    zeb::hw::setLedSink(&keep);
    g_shown.clear();
    zeb::hw::ledSetState(0, false);
    zeb::hw::ledSetState(1, false);
    zeb::hw::ledSetState(2, false);
    zeb::hw::ledSetState(0, true);
    zeb::hw::ledToggle(2);
    zeb::hw::ledSetState(1, true);
    zeb::hw::ledToggle(1);
    zeb::hw::ledSetState(3, true);
    zeb::hw::ledToggle(-1);
    EXPECT_EQ(zeb::hw::ledByte(), 0xA0);
    EXPECT_EQ(g_shown, (std::vector<std::uint8_t>{0, 0, 0, 0x80, 0xA0, 0xE0, 0xA0}));
    zeb::hw::setLedSink(nullptr);
}

namespace {
// The heartbeat's changes seen by the sink of the running process, with their times.
std::mutex g_beatMutex;
std::condition_variable g_beatChanged;
std::vector<std::pair<std::chrono::steady_clock::time_point, std::uint8_t>> g_beats;
void keepBeat(std::uint8_t byte) {
    std::lock_guard<std::mutex> lock(g_beatMutex);
    g_beats.emplace_back(std::chrono::steady_clock::now(), byte);
    g_beatChanged.notify_all();
}
} // namespace

TEST(LedProcessTest, CommandsFromTheMailboxSetTheHeartbeat) {
    prepareNode();
    zeb::hw::setLedSink(&keepBeat);
    // One process for the program, whatever the repetitions.
    static zeb::thread::Led* led = [] {
        g_ledProcessRunning = true;
        auto* p = new zeb::thread::Led(true);
        oshStartAllProcesses();
        return p;
    }();
    OSH_ProcessEntry entry;
    ASSERT_TRUE(oshProcessEntry(static_cast<int>(led->processIndex()), entry));
    EXPECT_STREQ(entry.name, "LedProcess");
    EXPECT_EQ(entry.priority, 61);
    {
        std::lock_guard<std::mutex> lock(g_beatMutex);
        g_beats.clear();
    }
    led->command(1);
    led->command(2);
    std::unique_lock<std::mutex> lock(g_beatMutex);
    // LED 1 comes on, and the heartbeat beats at 60 ms.
    ASSERT_TRUE(g_beatChanged.wait_for(lock, std::chrono::seconds(5), [] {
        int ons = 0;
        for (const auto& b : g_beats) {
            ons += (b.second & 0x40) && (b.second & 0x20) ? 1 : 0;
        }
        return ons >= 4;
    }));
    std::vector<std::chrono::steady_clock::time_point> heartbeatOn;
    std::uint8_t previous = 0;
    for (const auto& [at, byte] : g_beats) {
        if ((byte & 0x40) && (byte & 0x20) && !(previous & 0x20)) {
            heartbeatOn.push_back(at);
        }
        previous = byte;
    }
    ASSERT_GE(heartbeatOn.size(), 3u);
    for (std::size_t i = 1; i < heartbeatOn.size(); ++i) {
        EXPECT_GE(heartbeatOn[i] - heartbeatOn[i - 1], std::chrono::milliseconds(110));
    }
}
