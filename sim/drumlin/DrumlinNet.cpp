#include "DrumlinNet.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <thread>

namespace drumlin {

namespace {

using Clock = std::chrono::steady_clock;

// A creator fills its segment in microseconds; one that is still not ready after this long
// was left behind by a process that died while making it.
constexpr auto kHalfMadeGrace = std::chrono::milliseconds(500);
// Upper bound of one connect, whatever other processes do to the name meanwhile.
constexpr auto kConnectLimit = std::chrono::seconds(5);

std::size_t segmentBytes() {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (sizeof(NetSegment) + page - 1) / page * page;
}

// Start time of a process (clock ticks since boot), 0 when it cannot be read.
std::uint64_t processStartTime(pid_t pid, char* state = nullptr) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) {
        return 0;
    }
    buf[n] = '\0';
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const char* p = std::strrchr(buf, ')');
    if (p == nullptr) {
        return 0;
    }
    ++p;
    // Field 3 is the state; the start time is field 22.
    for (int field = 3; field < 22; ++field) {
        while (*p == ' ') {
            ++p;
        }
        if (*p == '\0') {
            return 0;
        }
        if (field == 3 && state != nullptr) {
            *state = *p;
        }
        while (*p != ' ' && *p != '\0') {
            ++p;
        }
    }
    return std::strtoull(p, nullptr, 10);
}

// Cached per pid: a forked child must not inherit its parent's value.
std::uint64_t ownStartTime() {
    static std::atomic<pid_t> cachedPid{0};
    static std::atomic<std::uint64_t> cached{0};
    const pid_t self = getpid();
    if (cachedPid.load(std::memory_order_acquire) != self) {
        cached.store(processStartTime(self), std::memory_order_relaxed);
        cachedPid.store(self, std::memory_order_release);
    }
    return cached.load(std::memory_order_relaxed);
}

bool processAlive(pid_t pid, std::uint64_t startTime) {
    if (pid == getpid()) {
        return startTime == 0 || startTime == ownStartTime(); // else a dead run's place under our pid
    }
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        return false;
    }
    char state = '?';
    const std::uint64_t now = processStartTime(pid, &state);
    if (now == 0) {
        return true; // exists but unreadable: give it the benefit of the doubt
    }
    if (state == 'Z' || state == 'X') {
        return false; // killed, not yet reaped by its parent
    }
    return startTime == 0 || now == startTime; // a different start time: the pid was reused
}

void pause1ms() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Removes the name when it still refers to the segment behind `fd`, so that a segment somebody
// has just made in place of a broken one is never removed by mistake. The exclusive file lock
// serialises replacers and waits for a creator still filling the segment.
void unlinkIfSame(int fd, const std::string& name, Clock::time_point deadline) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || Clock::now() > deadline) {
            return;
        }
        pause1ms();
    }
    struct stat mine {};
    struct stat now {};
    if (::fstat(fd, &mine) == 0 && ::stat(segmentPath(name).c_str(), &now) == 0 &&
        mine.st_dev == now.st_dev && mine.st_ino == now.st_ino) {
        ::shm_unlink(name.c_str());
    }
    ::flock(fd, LOCK_UN);
}

bool initialiseSegment(NetSegment* seg, const char* netName, std::size_t size) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) {
        return false;
    }
    bool ok = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
              pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
              pthread_mutex_init(&seg->writeMutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    if (!ok) {
        return false;
    }
    seg->layoutVersion = kLayoutVersion;
    seg->ringFrames = kRingFrames;
    seg->maxSlots = kMaxSlots;
    seg->segmentSize = size;
    std::strncpy(seg->netName, netName, DRUMLIN_MAX_NAME);
    seg->closed = 0;
    seg->nextTag = 1;
    for (RingEntry& e : seg->ring) {
        e.seq.store(kEntryBusy, std::memory_order_relaxed);
    }
    seg->writeSeq.store(0, std::memory_order_relaxed);
    seg->magic.store(kSegmentMagic, std::memory_order_release);
    return true;
}

enum class Found { Ready, HalfMade, Foreign };

// What the segment behind `fd` is. Maps it (when it is ready) into `seg`.
Found inspect(int fd, std::size_t size, NetSegment*& seg) {
    seg = nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Found::HalfMade;
    }
    const std::size_t have = static_cast<std::size_t>(st.st_size);
    const std::size_t prefix = offsetof(NetSegment, netName);
    if (have < prefix) {
        return Found::HalfMade;
    }
    if (have < size) {
        // Too short for our layout: either a creator that has not sized it yet or another
        // layout. Only the ready mark says which.
        void* p = ::mmap(nullptr, prefix, PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            return Found::HalfMade;
        }
        const bool marked =
            static_cast<NetSegment*>(p)->magic.load(std::memory_order_acquire) == kSegmentMagic;
        ::munmap(p, prefix);
        return marked ? Found::Foreign : Found::HalfMade;
    }
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        return Found::HalfMade;
    }
    auto* s = static_cast<NetSegment*>(p);
    if (s->magic.load(std::memory_order_acquire) != kSegmentMagic) {
        ::munmap(p, size);
        return Found::HalfMade;
    }
    if (s->layoutVersion != kLayoutVersion || s->segmentSize != size || s->ringFrames != kRingFrames ||
        s->maxSlots != kMaxSlots || have != size) {
        ::munmap(p, size);
        return Found::Foreign;
    }
    seg = s;
    return Found::Ready;
}

} // namespace

DrumlinNet::DrumlinNet(NetSegment* seg, std::size_t size, dev_t dev, ino_t ino, std::string shmName)
    : seg_(seg), size_(size), dev_(dev), ino_(ino), shmName_(std::move(shmName)) {}

DrumlinNet::~DrumlinNet() {
    ::munmap(seg_, size_);
}

std::unique_ptr<DrumlinNet> DrumlinNet::attach(const char* netName, std::int32_t& failure) {
    const std::string name = segmentName(netName, ::geteuid());
    const std::size_t size = segmentBytes();
    const auto deadline = Clock::now() + kConnectLimit;
    Clock::time_point halfMadeSince{};
    bool halfMadeSeen = false;
    failure = DRUMLIN_CONNECT_SYSTEM;

    while (Clock::now() < deadline) {
        NetSegment* seg = nullptr;
        int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // We make the net. Joiners that open it before it is ready wait on this lock.
            ::flock(fd, LOCK_EX);
            void* p = MAP_FAILED;
            if (::ftruncate(fd, static_cast<off_t>(size)) == 0) {
                p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            }
            if (p == MAP_FAILED || !initialiseSegment(static_cast<NetSegment*>(p), netName, size)) {
                if (p != MAP_FAILED) {
                    ::munmap(p, size);
                }
                ::shm_unlink(name.c_str());
                ::close(fd);
                return nullptr;
            }
            ::flock(fd, LOCK_UN);
            seg = static_cast<NetSegment*>(p);
        } else {
            if (errno != EEXIST) {
                return nullptr;
            }
            fd = ::shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
            if (fd < 0) {
                if (errno == ENOENT) {
                    continue; // removed between the two opens: make it anew
                }
                return nullptr;
            }
            switch (inspect(fd, size, seg)) {
            case Found::Ready:
                break;
            case Found::Foreign:
                // Another layout (an older build's net): it cannot be shared, so it is replaced.
                unlinkIfSame(fd, name, deadline);
                ::close(fd);
                continue;
            case Found::HalfMade:
                if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
                    ::close(fd); // its creator is at work
                    pause1ms();
                    continue;
                }
                ::flock(fd, LOCK_UN);
                if (!halfMadeSeen) {
                    halfMadeSeen = true;
                    halfMadeSince = Clock::now();
                }
                if (Clock::now() - halfMadeSince > kHalfMadeGrace) {
                    unlinkIfSame(fd, name, deadline);
                    halfMadeSeen = false;
                } else {
                    pause1ms();
                }
                ::close(fd);
                continue;
            }
        }

        struct stat st {};
        ::fstat(fd, &st);
        std::unique_ptr<DrumlinNet> net(new DrumlinNet(seg, size, st.st_dev, st.st_ino, name));
        if (!net->lock()) {
            // A lock that cannot be made consistent again: the net is beyond use.
            unlinkIfSame(fd, name, deadline);
            ::close(fd);
            continue;
        }
        if (seg->closed != 0) {
            // Its last attachment left it; normally the name is gone already, but that process
            // may have died between the two steps.
            net->unlock();
            unlinkIfSame(fd, name, deadline);
            ::close(fd);
            continue;
        }
        const bool placed = net->claimSlot();
        net->unlock();
        ::close(fd);
        if (!placed) {
            failure = DRUMLIN_CONNECT_NET_FULL;
            return nullptr;
        }
        failure = 0;
        return net;
    }
    return nullptr;
}

bool DrumlinNet::lock() {
    const int rc = pthread_mutex_lock(&seg_->writeMutex);
    if (rc == EOWNERDEAD) {
        // The holder died inside send, join or leave. Every step there leaves the segment
        // usable: a half-written ring entry lies beyond writeSeq and is written again, and the
        // dead holder's place is reclaimed like any dead attachment's.
        pthread_mutex_consistent(&seg_->writeMutex);
        return true;
    }
    return rc == 0;
}

void DrumlinNet::unlock() {
    pthread_mutex_unlock(&seg_->writeMutex);
}

void DrumlinNet::reclaimDead() {
    for (Slot& s : seg_->slots) {
        if (s.used != 0 && !processAlive(s.pid, s.startTime)) {
            s = Slot{};
        }
    }
}

bool DrumlinNet::claimSlot() {
    reclaimDead();
    for (std::uint32_t i = 0; i < kMaxSlots; ++i) {
        Slot& s = seg_->slots[i];
        if (s.used == 0) {
            s.used = 1;
            s.pid = getpid();
            s.startTime = ownStartTime();
            s.tag = seg_->nextTag++;
            slot_ = static_cast<int>(i);
            tag_ = s.tag;
            return true;
        }
    }
    return false;
}

void DrumlinNet::leave() {
    if (slot_ < 0 || !lock()) {
        return;
    }
    Slot& mine = seg_->slots[slot_];
    if (mine.tag == tag_) {
        mine = Slot{};
    }
    slot_ = -1;
    reclaimDead();
    bool anyone = false;
    for (const Slot& s : seg_->slots) {
        anyone = anyone || s.used != 0;
    }
    if (!anyone) {
        // Nobody is left: remove the name so that no segment outlives its run. Joiners that
        // opened it meanwhile see `closed` under this lock and make a new one.
        seg_->closed = 1;
        struct stat now {};
        if (::stat(segmentPath(shmName_).c_str(), &now) == 0 && now.st_dev == dev_ && now.st_ino == ino_) {
            ::shm_unlink(shmName_.c_str());
        }
    }
    unlock();
}

std::uint32_t DrumlinNet::liveNodes() {
    if (!lock()) {
        return 0;
    }
    reclaimDead();
    std::uint32_t n = 0;
    for (const Slot& s : seg_->slots) {
        n += s.used != 0 ? 1 : 0;
    }
    unlock();
    return n;
}

void DrumlinNet::send(const DrumlinFrame& frame) {
    std::uint64_t words[2];
    static_assert(sizeof words == sizeof frame);
    std::memcpy(words, &frame, sizeof frame);
    if (!lock()) {
        return;
    }
    const std::uint64_t seq = seg_->writeSeq.load(std::memory_order_relaxed);
    RingEntry& e = seg_->ring[seq & (kRingFrames - 1)];
    // Mark the place busy before touching it, so that a reader still copying the frame that
    // was here sees its copy torn and drops it.
    e.seq.store(kEntryBusy, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    e.sender.store(tag_, std::memory_order_relaxed);
    e.word0.store(words[0], std::memory_order_relaxed);
    e.word1.store(words[1], std::memory_order_relaxed);
    e.seq.store(seq, std::memory_order_release);
    seg_->writeSeq.store(seq + 1, std::memory_order_release);
    unlock();
    seg_->wakeWord.fetch_add(1, std::memory_order_seq_cst);
    if (seg_->sleepers.load(std::memory_order_seq_cst) != 0) {
        wakeSleepers();
    }
}

DrumlinNet::Read DrumlinNet::read(std::uint64_t seq, DrumlinFrame& frame, std::uint64_t& sender) const {
    const RingEntry& e = seg_->ring[seq & (kRingFrames - 1)];
    if (e.seq.load(std::memory_order_acquire) != seq) {
        return Read::Gone;
    }
    std::uint64_t words[2];
    sender = e.sender.load(std::memory_order_relaxed);
    words[0] = e.word0.load(std::memory_order_relaxed);
    words[1] = e.word1.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (e.seq.load(std::memory_order_relaxed) != seq) {
        return Read::Gone;
    }
    std::memcpy(&frame, words, sizeof frame);
    return Read::Ok;
}

void DrumlinNet::waitFor(std::uint32_t seen, int timeoutMs) const {
    seg_->sleepers.fetch_add(1, std::memory_order_seq_cst);
    timespec ts{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    // Not the private futex: the word is shared with other processes.
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&seg_->wakeWord), FUTEX_WAIT, seen, &ts, nullptr,
              0);
    seg_->sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void DrumlinNet::wakeAll() const {
    seg_->wakeWord.fetch_add(1, std::memory_order_seq_cst);
    wakeSleepers();
}

void DrumlinNet::wakeSleepers() const {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&seg_->wakeWord), FUTEX_WAKE, INT_MAX, nullptr,
              nullptr, 0);
}

} // namespace drumlin
