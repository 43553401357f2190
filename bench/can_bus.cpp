// The simulated CAN bus between two processes: sustained frames per second and one-way latency.
//
// The library is loaded the way a node loads it (dlopen, entry points by name) from ZEB_BIN_DIR,
// else from ../bin/ beside this program (build*/bench/ -> build*/bin/), else beside it.
// A child process is forked before the parent attaches; it echoes pings (with the one-way time
// it measured) and acknowledges data frames, so the sender never outruns the bus's ring.
#include "sim/drumlin/drumlin.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPing = 0x101;
constexpr std::uint32_t kEcho = 0x102;
constexpr std::uint32_t kData = 0x200;
constexpr std::uint32_t kAck = 0x201;
constexpr std::uint32_t kFlush = 0x202;
constexpr std::uint32_t kQuit = 0x7FF;
constexpr std::uint32_t kAckEvery = 256;
constexpr std::uint64_t kWindow = 2048; // frames in flight, half the ring
constexpr auto kWait = std::chrono::seconds(5);

struct Api {
    DrumlinConnectFn connect;
    DrumlinDisconnectFn disconnect;
    DrumlinInitFn init;
    DrumlinSendFn send;
} api;

std::uint64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
}

std::string exeDirectory() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(exe, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

bool loadLibrary() {
    std::vector<std::string> candidates;
    if (const char* dir = std::getenv("ZEB_BIN_DIR"); dir != nullptr && dir[0] != '\0') {
        candidates.push_back(std::string(dir) + "/" DRUMLIN_LIBRARY_NAME);
    }
    candidates.push_back(exeDirectory() + "/../bin/" DRUMLIN_LIBRARY_NAME);
    candidates.push_back(exeDirectory() + "/" DRUMLIN_LIBRARY_NAME);
    for (const std::string& path : candidates) {
        if (void* m = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            api.connect = reinterpret_cast<DrumlinConnectFn>(dlsym(m, "DrumlinConnect"));
            api.disconnect = reinterpret_cast<DrumlinDisconnectFn>(dlsym(m, "DrumlinDisconnect"));
            api.init = reinterpret_cast<DrumlinInitFn>(dlsym(m, "DrumlinInit"));
            api.send = reinterpret_cast<DrumlinSendFn>(dlsym(m, "DrumlinSend"));
            return api.connect && api.disconnect && api.init && api.send;
        }
    }
    std::fprintf(stderr, "cannot load %s\n", DRUMLIN_LIBRARY_NAME);
    return false;
}

DrumlinFrame make(std::uint32_t id, std::uint64_t a, std::uint32_t len = 8) {
    DrumlinFrame f{};
    f.id = id;
    f.length = static_cast<std::uint16_t>(len);
    std::memcpy(f.data, &a, sizeof a);
    return f;
}

std::uint64_t word(const DrumlinFrame& f) {
    std::uint64_t v;
    std::memcpy(&v, f.data, sizeof v);
    return v;
}

// ---- the far end (child process) ----

struct Far {
    std::int32_t handle = 0;
    std::uint32_t count = 0;
    std::mutex m;
    std::condition_variable cv;
    bool quit = false;

    static void onFrame(const DrumlinFrame* f, void* ctx) {
        auto* self = static_cast<Far*>(ctx);
        switch (f->id) {
        case kPing: {
            const DrumlinFrame echo = make(kEcho, nowNs() - word(*f));
            api.send(self->handle, &echo);
            break;
        }
        case kData:
        case kFlush:
            if (f->id == kData) {
                ++self->count;
            }
            if (f->id == kFlush || self->count % kAckEvery == 0) {
                const DrumlinFrame ack = make(kAck, self->count);
                api.send(self->handle, &ack);
            }
            break;
        case kQuit: {
            std::lock_guard<std::mutex> lock(self->m);
            self->quit = true;
            self->cv.notify_all();
            break;
        }
        default:
            break;
        }
    }
};

int runFarEnd(const std::string& net, int toParent) {
    Far far;
    far.handle = api.connect(net.c_str());
    DrumlinClientData* data = nullptr;
    if (DRUMLIN_CONNECT_FAILED(far.handle) || api.init(far.handle, DRUMLIN_BITRATE_250K, 255, 255,
                                                       &Far::onFrame, &far, nullptr, &data) != DRUMLIN_OK) {
        return 1;
    }
    const char ready = 'R';
    if (write(toParent, &ready, 1) != 1) {
        return 2;
    }
    {
        std::unique_lock<std::mutex> lock(far.m);
        far.cv.wait_for(lock, std::chrono::minutes(30), [&] { return far.quit; });
    }
    api.disconnect(far.handle);
    return 0;
}

// ---- the near end (this process, where the benchmarks run) ----

struct Near {
    std::int32_t handle = 0;
    std::mutex m;
    std::condition_variable cv;
    std::uint64_t acked = 0;
    bool echoed = false;
    std::uint64_t oneWayNs = 0;

    static void onFrame(const DrumlinFrame* f, void* ctx) {
        auto* self = static_cast<Near*>(ctx);
        if (f->id == kAck) {
            std::lock_guard<std::mutex> lock(self->m);
            self->acked = word(*f);
        } else if (f->id == kEcho) {
            std::lock_guard<std::mutex> lock(self->m);
            self->echoed = true;
            self->oneWayNs = word(*f);
        } else {
            return;
        }
        self->cv.notify_all();
    }
} nearEnd;

pid_t farPid = -1;
std::uint64_t dataSent = 0; // data frames sent so far; the far end counts the same

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) {
        return 0;
    }
    const std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void BM_FramesPerSecond(benchmark::State& state) {
    constexpr std::uint64_t kBatch = 4096;
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < kBatch; ++i) {
            if (dataSent % kAckEvery == 0) {
                std::unique_lock<std::mutex> lock(nearEnd.m);
                if (!nearEnd.cv.wait_for(lock, kWait, [&] { return dataSent - nearEnd.acked <= kWindow; })) {
                    state.SkipWithError("the far end stopped acknowledging (frames lost?)");
                    return;
                }
            }
            const DrumlinFrame f = make(kData, dataSent, 8);
            api.send(nearEnd.handle, &f);
            ++dataSent;
        }
        const DrumlinFrame flush = make(kFlush, 0, 0);
        api.send(nearEnd.handle, &flush);
        std::unique_lock<std::mutex> lock(nearEnd.m);
        if (!nearEnd.cv.wait_for(lock, kWait, [&] { return nearEnd.acked == dataSent; })) {
            state.SkipWithError("frames lost between the processes");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}
BENCHMARK(BM_FramesPerSecond)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OneWayLatency(benchmark::State& state) {
    std::vector<double> oneWayUs;
    std::vector<double> roundTripUs;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(nearEnd.m);
            nearEnd.echoed = false;
        }
        const std::uint64_t t0 = nowNs();
        const DrumlinFrame ping = make(kPing, t0);
        api.send(nearEnd.handle, &ping);
        std::unique_lock<std::mutex> lock(nearEnd.m);
        if (!nearEnd.cv.wait_for(lock, kWait, [] { return nearEnd.echoed; })) {
            state.SkipWithError("no echo");
            return;
        }
        roundTripUs.push_back(static_cast<double>(nowNs() - t0) / 1000.0);
        oneWayUs.push_back(static_cast<double>(nearEnd.oneWayNs) / 1000.0);
    }
    state.counters["one_way_median_us"] = percentile(oneWayUs, 0.5);
    state.counters["one_way_p99_us"] = percentile(oneWayUs, 0.99);
    state.counters["round_trip_median_us"] = percentile(roundTripUs, 0.5);
}
BENCHMARK(BM_OneWayLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

bool startFarEnd(const std::string& net) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    farPid = fork();
    if (farPid == 0) {
        close(fds[0]);
        _exit(runFarEnd(net, fds[1]));
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    const bool ready = poll(&p, 1, 5000) == 1 && read(fds[0], &c, 1) == 1 && c == 'R';
    close(fds[0]);
    return ready;
}

void stopFarEnd() {
    const DrumlinFrame quit = make(kQuit, 0, 0);
    api.send(nearEnd.handle, &quit);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(farPid, nullptr, WNOHANG) == farPid) {
            return;
        }
        usleep(10000);
    }
    kill(farPid, SIGKILL);
    waitpid(farPid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (!loadLibrary()) {
        return 1;
    }
    const std::string net = "BENCH/" + std::to_string(getpid());
    // Fork first: the far end starts from a process without threads.
    if (!startFarEnd(net)) {
        std::fprintf(stderr, "the far end did not start\n");
        return 1;
    }
    nearEnd.handle = api.connect(net.c_str());
    DrumlinClientData* data = nullptr;
    if (DRUMLIN_CONNECT_FAILED(nearEnd.handle) ||
        api.init(nearEnd.handle, DRUMLIN_BITRATE_250K, 255, 255, &Near::onFrame, &nearEnd, nullptr, &data) !=
            DRUMLIN_OK) {
        std::fprintf(stderr, "cannot attach to %s\n", net.c_str());
        kill(farPid, SIGKILL);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopFarEnd();
    api.disconnect(nearEnd.handle);
    return 0;
}
