#include "Base/Hw/Posix/DrumlinBinding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

struct Binding {
    std::mutex mutex;
    std::string fileName = DRUMLIN_LIBRARY_NAME;
    void* module = nullptr;
    DrumlinConnectFn connect = nullptr;
    DrumlinDisconnectFn disconnect = nullptr;
    DrumlinInitFn init = nullptr;
    DrumlinSendFn send = nullptr;
    DrumlinSetErrorTextCallbackFn setErrorText = nullptr;
    DrumlinGetClientDataFn getClientData = nullptr;
    DrumlinVersionFn version = nullptr;
    DrumlinDriverVersionFn driverVersion = nullptr;
    DrumlinGetStatisticsFn statistics = nullptr;
};

Binding& binding() {
    static auto* b = new Binding();
    return *b;
}

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) {
        return {};
    }
    std::string text(path, static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

void* openLibrary(const std::string& fileName, int& error) {
    void* module = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr || fileName.find('/') != std::string::npos) {
        error = module != nullptr ? 0 : ENOENT;
        return module;
    }
    const std::string beside = programFolder();
    if (!beside.empty()) {
        module = dlopen((beside + "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    const char* binDir = std::getenv("ZEB_BIN_DIR");
    if (module == nullptr && binDir != nullptr && *binDir != '\0') {
        module = dlopen((std::string(binDir) + "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // dlopen reports by text only; a missing file is what nearly always stands behind it.
    error = module != nullptr ? 0 : ENOENT;
    return module;
}

template <class Fn> void bind(void* module, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(module, name));
}

} // namespace

std::int32_t drumlinBitRateCode(std::int32_t bitRateKbit) {
    return bitRateKbit == 250 ? DRUMLIN_BITRATE_250K : bitRateKbit;
}

void drumlinSetLibraryName(const char* fileName) {
    Binding& b = binding();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.fileName = fileName != nullptr ? fileName : DRUMLIN_LIBRARY_NAME;
}

bool drumlinLibraryLoaded() {
    Binding& b = binding();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.module != nullptr;
}

std::int32_t drumlinConnect(const char* netName) {
    Binding& b = binding();
    DrumlinConnectFn connect = nullptr;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        if (b.module == nullptr) {
            int error = 0;
            void* module = openLibrary(b.fileName, error);
            if (module == nullptr) {
                return static_cast<std::int32_t>((static_cast<std::uint32_t>(error) << 16) | 0xFFFFu);
            }
            b.module = module;
            bind(module, "DrumlinConnect", b.connect);
            bind(module, "DrumlinDisconnect", b.disconnect);
            bind(module, "DrumlinInit", b.init);
            bind(module, "DrumlinSend", b.send);
            bind(module, "DrumlinSetErrorTextCallback", b.setErrorText);
            bind(module, "DrumlinGetClientData", b.getClientData);
            bind(module, "DrumlinVersion", b.version);
            bind(module, "DrumlinDriverVersion", b.driverVersion);
            bind(module, "DrumlinGetStatistics", b.statistics);
        }
        connect = b.connect;
    }
    if (connect == nullptr) {
        return 0x0000FFFF;
    }
    return connect(netName);
}

void drumlinInit(std::int32_t handle, std::int32_t bitRateKbit, std::int32_t a, std::int32_t b,
                 DrumlinReceiveFn receive, void* context, DrumlinErrorFn error,
                 DrumlinClientData** clientData) {
    DrumlinInitFn init = nullptr;
    {
        std::lock_guard<std::mutex> lock(binding().mutex);
        init = binding().init;
    }
    if (init == nullptr) {
        if (clientData != nullptr) {
            *clientData = nullptr;
        }
        return;
    }
    init(handle, drumlinBitRateCode(bitRateKbit), a, b, receive, context, error, clientData);
}

void drumlinDisconnect(std::int32_t handle) {
    DrumlinDisconnectFn disconnect = nullptr;
    {
        std::lock_guard<std::mutex> lock(binding().mutex);
        disconnect = binding().disconnect;
    }
    if (disconnect != nullptr) {
        disconnect(handle);
    }
}

std::int32_t drumlinSend(std::int32_t handle, const DrumlinFrame* frame) {
    DrumlinSendFn send = nullptr;
    {
        std::lock_guard<std::mutex> lock(binding().mutex);
        send = binding().send;
    }
    return send != nullptr ? send(handle, frame) : 0;
}

bool drumlinStatistics(std::int32_t handle, DrumlinStatistics& statistics) {
    DrumlinGetStatisticsFn get = nullptr;
    {
        std::lock_guard<std::mutex> lock(binding().mutex);
        get = binding().statistics;
    }
    return get != nullptr && get(handle, &statistics) == DRUMLIN_OK;
}
