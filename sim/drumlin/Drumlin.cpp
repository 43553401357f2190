// The entry points of the simulated CAN bus and the attachments behind the handles.
#include "drumlin.h"

#include "DrumlinNet.h"

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace drumlin {
namespace {

constexpr std::int32_t kVersion = (1 << 16) | 0;
// Readers look again at least this often, whatever the wake-ups do.
constexpr int kReaderWaitMs = 200;

struct Attachment {
    std::unique_ptr<DrumlinNet> net;
    std::string netName;
    std::int32_t handle = 0;

    std::mutex stateMutex; // init against disconnect
    bool initialised = false;
    bool disconnected = false;
    DrumlinClientData clientData{};
    DrumlinReceiveFn receive = nullptr;
    void* context = nullptr;
    std::thread reader;
    std::uint64_t startSeq = 0;

    std::atomic<bool> stopping{false};
    std::atomic<DrumlinErrorFn> error{nullptr};
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<std::uint32_t> overruns{0};

    ~Attachment() {
        if (net) {
            net->leave(); // no-op when disconnect already gave the place back
        }
    }
};

// Handle = generation << 8 | index: a handle of a closed attachment stays invalid after its
// index is reused. Index 255 is never used, so no handle reads as 0xFFFF ("not connected").
constexpr int kTableSize = 255;

struct Table {
    std::mutex mutex;
    struct Entry {
        std::uint8_t generation = 0;
        std::shared_ptr<Attachment> attachment;
    } entries[kTableSize];
};

Table* g_table = nullptr;
std::once_flag g_tableOnce;

// A forked child is not attached: its parent's places, threads and handles are the parent's.
// The child starts with an empty table; the inherited one is left alone (its threads do not
// exist in the child, so nothing of it may be destroyed there).
void lockTableForFork() {
    g_table->mutex.lock();
}
void unlockTableAfterFork() {
    g_table->mutex.unlock();
}
void freshTableInChild() {
    g_table = new Table();
}

// Lives for the life of the process on purpose: no attachment is torn down by static
// destructors while a reader thread may still be in its call-back.
Table& table() {
    std::call_once(g_tableOnce, [] {
        g_table = new Table();
        pthread_atfork(lockTableForFork, unlockTableAfterFork, freshTableInChild);
    });
    return *g_table;
}

std::shared_ptr<Attachment> find(std::int32_t handle) {
    if (handle < 0 || handle > 0xFFFE) {
        return nullptr;
    }
    const int index = handle & 0xFF;
    const int generation = handle >> 8;
    if (index >= kTableSize) {
        return nullptr;
    }
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const Table::Entry& e = t.entries[index];
    if (e.generation != generation || !e.attachment || !e.attachment->net) {
        return nullptr; // unknown, closed, or still connecting
    }
    return e.attachment;
}

std::shared_ptr<Attachment> remove(std::int32_t handle) {
    std::shared_ptr<Attachment> a = find(handle);
    if (!a) {
        return nullptr;
    }
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Table::Entry& e = t.entries[handle & 0xFF];
    if (e.attachment != a) {
        return nullptr; // another thread disconnected it first
    }
    e.attachment.reset();
    return a;
}

// Bit-rate codes: 0x2503 stands for 250 kbit/s, a plain 1 to 1000 for itself.
std::int32_t bitRateKbit(std::int32_t code) {
    if (code == DRUMLIN_BITRATE_250K) {
        return 250;
    }
    if (code >= 1 && code <= 1000) {
        return code;
    }
    return 0;
}

void reportLoss(Attachment& a, std::uint64_t frames, bool& inGap) {
    a.lost.fetch_add(frames, std::memory_order_relaxed);
    if (!inGap) {
        inGap = true;
        a.overruns.fetch_add(1, std::memory_order_relaxed);
        if (DrumlinErrorFn fn = a.error.load(std::memory_order_acquire)) {
            fn(DRUMLIN_ERROR_RECEIVE_OVERRUN);
        }
    }
}

// Follows the net's sequence from the moment of init and hands every frame of the others to
// the call-back. Holds its own reference, so that a disconnect from inside the call-back does
// not pull the mapping away under it.
void readLoop(std::shared_ptr<Attachment> self) {
    Attachment& a = *self;
    DrumlinNet& net = *a.net;
    std::uint64_t next = a.startSeq;
    bool inGap = false;
    for (;;) {
        const std::uint32_t seen = net.wakeValue();
        if (a.stopping.load(std::memory_order_seq_cst)) {
            return;
        }
        const std::uint64_t published = net.published();
        if (next == published) {
            net.waitFor(seen, kReaderWaitMs);
            continue;
        }
        if (published - next > kRingFrames) {
            reportLoss(a, published - kRingFrames - next, inGap);
            next = published - kRingFrames;
        }
        DrumlinFrame frame;
        std::uint64_t sender = 0;
        if (net.read(next, frame, sender) == DrumlinNet::Read::Gone) {
            // A writer is already reusing this place: the frame is lost.
            reportLoss(a, 1, inGap);
            ++next;
            continue;
        }
        ++next;
        inGap = false;
        // The sender does not hear its own frame, as on a real controller. A node whose own
        // receivers must see a frame it sends loops it back in its CAN driver (the device's
        // inject); echoing here as well would deliver such frames twice.
        if (sender == net.tag()) {
            continue;
        }
        a.received.fetch_add(1, std::memory_order_relaxed);
        a.receive(&frame, a.context);
    }
}

std::int32_t connect(const char* netName) {
    if (netName == nullptr || netName[0] == '\0' || std::strlen(netName) > DRUMLIN_MAX_NAME) {
        return DRUMLIN_CONNECT_BAD_NAME;
    }
    Table& t = table();
    int index = -1;
    {
        // Reserve an index first, so that a full table costs no shared memory work.
        std::lock_guard<std::mutex> lock(t.mutex);
        for (int i = 0; i < kTableSize && index < 0; ++i) {
            if (!t.entries[i].attachment) {
                index = i;
            }
        }
        if (index < 0) {
            return DRUMLIN_CONNECT_TOO_MANY;
        }
        auto placeholder = std::make_shared<Attachment>();
        t.entries[index].generation = static_cast<std::uint8_t>(t.entries[index].generation % 255 + 1);
        t.entries[index].attachment = placeholder; // find() skips it until it has its net
    }
    auto release = [&] {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.entries[index].attachment.reset();
    };

    std::int32_t failure = DRUMLIN_CONNECT_SYSTEM;
    std::unique_ptr<DrumlinNet> net = DrumlinNet::attach(netName, failure);
    if (!net) {
        release();
        return failure;
    }
    std::lock_guard<std::mutex> lock(t.mutex);
    Table::Entry& e = t.entries[index];
    e.attachment->net = std::move(net);
    e.attachment->netName = netName;
    e.attachment->handle = (static_cast<std::int32_t>(e.generation) << 8) | index;
    return e.attachment->handle;
}

std::int32_t disconnect(std::int32_t handle) {
    std::shared_ptr<Attachment> a = remove(handle);
    if (!a) {
        return DRUMLIN_ERR_HANDLE;
    }
    std::thread reader;
    {
        std::lock_guard<std::mutex> lock(a->stateMutex);
        a->disconnected = true;
        reader = std::move(a->reader);
    }
    a->stopping.store(true, std::memory_order_seq_cst);
    a->net->wakeAll();
    if (reader.joinable()) {
        if (reader.get_id() == std::this_thread::get_id()) {
            reader.detach(); // called from the call-back: the loop ends when it returns
        } else {
            reader.join();
        }
    }
    a->net->leave();
    return DRUMLIN_OK;
}

std::int32_t init(std::int32_t handle, std::int32_t bitRate, std::int32_t a, std::int32_t b,
                  DrumlinReceiveFn receive, void* context, DrumlinErrorFn error,
                  DrumlinClientData** clientData) {
    if (clientData == nullptr) {
        return DRUMLIN_ERR_ARGUMENT;
    }
    *clientData = nullptr;
    std::shared_ptr<Attachment> att = find(handle);
    if (!att) {
        return DRUMLIN_ERR_HANDLE;
    }
    const std::int32_t kbit = bitRateKbit(bitRate);
    if (kbit == 0) {
        return DRUMLIN_ERR_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(att->stateMutex);
    if (att->disconnected) {
        return DRUMLIN_ERR_HANDLE;
    }
    if (att->initialised) {
        return DRUMLIN_ERR_INITIALISED;
    }
    att->clientData = DrumlinClientData{handle, bitRate, kbit, a, b, context, att->netName.c_str()};
    att->receive = receive;
    att->context = context;
    att->error.store(error, std::memory_order_release);
    att->startSeq = att->net->published();
    if (receive != nullptr) {
        try {
            att->reader = std::thread(readLoop, att);
        } catch (...) {
            return DRUMLIN_ERR_SYSTEM;
        }
    }
    att->initialised = true;
    *clientData = &att->clientData;
    return DRUMLIN_OK;
}

std::int32_t send(std::int32_t handle, const DrumlinFrame* frame) {
    std::shared_ptr<Attachment> a = find(handle);
    if (!a) {
        return DRUMLIN_ERR_HANDLE;
    }
    if (frame == nullptr) {
        return DRUMLIN_ERR_ARGUMENT;
    }
    if (frame->length > 8) {
        return DRUMLIN_ERR_LENGTH;
    }
    if (frame->id > 0x1FFFFFFFu) {
        return DRUMLIN_ERR_IDENTIFIER;
    }
    // Only the payload travels: bytes beyond the length and the unused field arrive as zero,
    // so a receiver never sees what happened to lie in the sender's buffer.
    DrumlinFrame wire{};
    wire.id = frame->id;
    wire.length = frame->length;
    std::memcpy(wire.data, frame->data, frame->length);
    a->net->send(wire);
    a->sent.fetch_add(1, std::memory_order_relaxed);
    return DRUMLIN_OK;
}

} // namespace
} // namespace drumlin

using namespace drumlin;

// C entry points: no exception may cross them.

extern "C" DRUMLIN_API int32_t DrumlinConnect(const char* netName) {
    try {
        return connect(netName);
    } catch (...) {
        return DRUMLIN_CONNECT_SYSTEM;
    }
}

extern "C" DRUMLIN_API int32_t DrumlinDisconnect(int32_t handle) {
    try {
        return disconnect(handle);
    } catch (...) {
        return DRUMLIN_ERR_SYSTEM;
    }
}

extern "C" DRUMLIN_API int32_t DrumlinInit(int32_t handle, int32_t bitRate, int32_t a, int32_t b,
                                           DrumlinReceiveFn receive, void* context, DrumlinErrorFn error,
                                           DrumlinClientData** clientData) {
    try {
        return init(handle, bitRate, a, b, receive, context, error, clientData);
    } catch (...) {
        return DRUMLIN_ERR_SYSTEM;
    }
}

extern "C" DRUMLIN_API int32_t DrumlinSend(int32_t handle, const DrumlinFrame* frame) {
    try {
        return send(handle, frame);
    } catch (...) {
        return DRUMLIN_ERR_SYSTEM;
    }
}

extern "C" DRUMLIN_API int32_t DrumlinSetErrorTextCallback(int32_t handle, DrumlinErrorFn error) {
    std::shared_ptr<Attachment> a = find(handle);
    if (!a) {
        return DRUMLIN_ERR_HANDLE;
    }
    a->error.store(error, std::memory_order_release);
    return DRUMLIN_OK;
}

extern "C" DRUMLIN_API DrumlinClientData* DrumlinGetClientData(int32_t handle) {
    std::shared_ptr<Attachment> a = find(handle);
    if (!a) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(a->stateMutex);
    return a->initialised ? &a->clientData : nullptr;
}

extern "C" DRUMLIN_API int32_t DrumlinVersion(void) {
    return kVersion;
}

extern "C" DRUMLIN_API int32_t DrumlinDriverVersion(void) {
    return static_cast<int32_t>(kLayoutVersion);
}

extern "C" DRUMLIN_API int32_t DrumlinGetStatistics(int32_t handle, DrumlinStatistics* statistics) {
    if (statistics == nullptr) {
        return DRUMLIN_ERR_ARGUMENT;
    }
    std::shared_ptr<Attachment> a = find(handle);
    if (!a) {
        return DRUMLIN_ERR_HANDLE;
    }
    *statistics = DrumlinStatistics{};
    statistics->framesSent = a->sent.load(std::memory_order_relaxed);
    statistics->framesReceived = a->received.load(std::memory_order_relaxed);
    statistics->framesLost = a->lost.load(std::memory_order_relaxed);
    statistics->overruns = a->overruns.load(std::memory_order_relaxed);
    try {
        statistics->attachedNodes = a->net->liveNodes();
    } catch (...) {
        return DRUMLIN_ERR_SYSTEM;
    }
    return DRUMLIN_OK;
}
