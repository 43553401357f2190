// The shared-memory form of one simulated CAN net. Every process attached to the net maps the
// same segment; nothing else is shared. Header-only so that tests can build damaged segments
// (a crashed creator, a dead lock owner) without the library exporting its internals.
#pragma once

#include "drumlin.h"

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace drumlin {

constexpr std::uint32_t kSegmentMagic = 0x4E4D5244u; // "DRMN", written last: the net is ready
constexpr std::uint32_t kLayoutVersion = 1;
constexpr std::uint32_t kRingFrames = DRUMLIN_RING_FRAMES;
constexpr std::uint32_t kMaxSlots = DRUMLIN_MAX_NODES;
constexpr std::uint64_t kEntryBusy = ~std::uint64_t{0};

static_assert((kRingFrames & (kRingFrames - 1)) == 0, "the ring is indexed with a mask");
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "atomics must work across processes");
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "atomics must work across processes");

// One frame in the ring. `seq` is the frame's global sequence number once it is complete and
// kEntryBusy while a writer fills it, so that a reader can tell a torn copy from a good one.
struct RingEntry {
    std::atomic<std::uint64_t> seq;
    std::atomic<std::uint64_t> sender; // tag of the sending attachment
    std::atomic<std::uint64_t> word0;  // the 16-byte frame
    std::atomic<std::uint64_t> word1;
};

// The place of one attachment. Guarded by the writer mutex.
struct Slot {
    std::uint32_t used;
    std::int32_t pid;
    std::uint64_t startTime; // the process's start time, so that a reused pid is not taken as alive
    std::uint64_t tag;
};

struct NetSegment {
    std::atomic<std::uint32_t> magic;
    std::uint32_t layoutVersion;
    std::uint32_t ringFrames;
    std::uint32_t maxSlots;
    std::uint64_t segmentSize;
    char netName[DRUMLIN_MAX_NAME + 1];

    // Writers (senders, joiners, leavers) serialise on this robust process-shared mutex.
    alignas(64) pthread_mutex_t writeMutex;
    std::uint32_t closed; // the last attachment left and unlinked the name: join a new one
    std::uint64_t nextTag;
    Slot slots[kMaxSlots];

    // Sequence number of the next frame; every frame below it is complete in the ring.
    alignas(64) std::atomic<std::uint64_t> writeSeq;
    // Futex word: bumped after each frame and on each stop request; readers sleep on it.
    alignas(64) std::atomic<std::uint32_t> wakeWord;
    std::atomic<std::uint32_t> sleepers;

    alignas(64) RingEntry ring[kRingFrames];
};

// Maps a net name to a shared-memory name. Names are outside input: anything but letters,
// digits, '.', '_' and '-' becomes '_' (no '/' reaches the name), the kept part is cut short,
// and a hash of the whole name keeps "MAIN/0" and "MAIN_0" apart. The user id keeps the nets
// of different users apart, so that one user's leftovers cannot lock out another.
inline std::string segmentName(const char* netName, uid_t uid) {
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    std::string kept;
    for (const char* p = netName; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        hash = (hash ^ c) * 0x100000001b3ull;
        if (kept.size() < 48) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '_' || c == '-';
            kept.push_back(plain ? static_cast<char>(c) : '_');
        }
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, ".u%lu.%016llx", static_cast<unsigned long>(uid),
                  static_cast<unsigned long long>(hash));
    return "/drumlin." + kept + tail;
}

// Where glibc keeps POSIX shared memory; used to check which segment a name refers to now.
inline std::string segmentPath(const std::string& name) {
    return "/dev/shm" + name;
}

} // namespace drumlin
