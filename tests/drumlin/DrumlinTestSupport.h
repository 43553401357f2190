// Loads libdrumlin.so the way a node does (dlopen, entry points by name) and offers small
// helpers for the bus tests: a frame collector with bounded waits and unique net names.
#pragma once

#include "sim/drumlin/drumlin.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace drumlin_test {

struct Library {
    void* module = nullptr;
    DrumlinConnectFn connect = nullptr;
    DrumlinDisconnectFn disconnect = nullptr;
    DrumlinInitFn init = nullptr;
    DrumlinSendFn send = nullptr;
    DrumlinSetErrorTextCallbackFn setErrorTextCallback = nullptr;
    DrumlinGetClientDataFn getClientData = nullptr;
    DrumlinVersionFn version = nullptr;
    DrumlinDriverVersionFn driverVersion = nullptr;
    DrumlinGetStatisticsFn getStatistics = nullptr;
};

inline std::string libraryDirectory() {
    if (const char* dir = std::getenv("ZEB_BIN_DIR"); dir != nullptr && dir[0] != '\0') {
        return dir;
    }
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(exe, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

template <typename Fn> void bind(void* module, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(module, name));
}

inline const Library& lib() {
    static const Library loaded = [] {
        Library l;
        const std::string path = libraryDirectory() + "/" DRUMLIN_LIBRARY_NAME;
        l.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (l.module == nullptr) {
            throw std::runtime_error("cannot load " + path + ": " + dlerror());
        }
        bind(l.module, l.connect, "DrumlinConnect");
        bind(l.module, l.disconnect, "DrumlinDisconnect");
        bind(l.module, l.init, "DrumlinInit");
        bind(l.module, l.send, "DrumlinSend");
        bind(l.module, l.setErrorTextCallback, "DrumlinSetErrorTextCallback");
        bind(l.module, l.getClientData, "DrumlinGetClientData");
        bind(l.module, l.version, "DrumlinVersion");
        bind(l.module, l.driverVersion, "DrumlinDriverVersion");
        bind(l.module, l.getStatistics, "DrumlinGetStatistics");
        return l;
    }();
    return loaded;
}

// A net name no other test (or test process) uses.
inline std::string uniqueNet(const char* what) {
    static std::atomic<int> counter{0};
    std::string name = "T";
    name += std::to_string(getpid());
    name += '/';
    name += what;
    name += '/';
    name += std::to_string(counter++);
    return name;
}

inline DrumlinFrame frame(std::uint32_t id, std::vector<std::uint8_t> bytes) {
    DrumlinFrame f{};
    f.id = id;
    f.length = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(f.data, bytes.data(), bytes.size() < 8 ? bytes.size() : 8);
    return f;
}

inline DrumlinFrame counted(std::uint32_t id, std::uint32_t sender, std::uint32_t n) {
    DrumlinFrame f{};
    f.id = id;
    f.length = 8;
    std::memcpy(f.data, &sender, 4);
    std::memcpy(f.data + 4, &n, 4);
    return f;
}

inline std::uint32_t senderOf(const DrumlinFrame& f) {
    std::uint32_t v;
    std::memcpy(&v, f.data, 4);
    return v;
}

inline std::uint32_t numberOf(const DrumlinFrame& f) {
    std::uint32_t v;
    std::memcpy(&v, f.data + 4, 4);
    return v;
}

constexpr auto kWait = std::chrono::seconds(10);

// Receive context: keeps every frame handed to the call-back.
class Collector {
public:
    static void onFrame(const DrumlinFrame* f, void* self) { static_cast<Collector*>(self)->add(*f); }

    void add(const DrumlinFrame& f) {
        {
            std::lock_guard<std::mutex> lock(m_);
            frames_.push_back(f);
        }
        cv_.notify_all();
    }
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = kWait) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, limit, [&] { return frames_.size() >= count; });
    }
    std::vector<DrumlinFrame> frames() {
        std::lock_guard<std::mutex> lock(m_);
        return frames_;
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(m_);
        return frames_.size();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<DrumlinFrame> frames_;
};

// One connected and initialised attachment, disconnected at the end of the scope.
class Node {
public:
    explicit Node(const std::string& net, DrumlinReceiveFn receive = &Collector::onFrame,
                  void* context = nullptr, std::int32_t bitRate = 125) {
        handle_ = lib().connect(net.c_str());
        if (DRUMLIN_CONNECT_FAILED(handle_)) {
            ADD_FAILURE() << "connect to " << net << " failed: " << std::hex << handle_;
            return;
        }
        DrumlinClientData* data = nullptr;
        const std::int32_t rc = lib().init(handle_, bitRate, 255, 255, receive,
                                           context != nullptr ? context : &collector, nullptr, &data);
        EXPECT_EQ(rc, DRUMLIN_OK);
        EXPECT_NE(data, nullptr);
    }
    ~Node() {
        if (!DRUMLIN_CONNECT_FAILED(handle_)) {
            lib().disconnect(handle_);
        }
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::int32_t handle() const { return handle_; }
    std::int32_t send(const DrumlinFrame& f) const { return lib().send(handle_, &f); }
    DrumlinStatistics statistics() const {
        DrumlinStatistics s{};
        EXPECT_EQ(lib().getStatistics(handle_, &s), DRUMLIN_OK);
        return s;
    }

    Collector collector;

private:
    std::int32_t handle_ = DRUMLIN_CONNECT_SYSTEM;
};

} // namespace drumlin_test
