// The bus between processes: delivery both ways, nodes that die (SIGKILL) and nets left behind
// by crashed runs.
#include "DrumlinTestSupport.h"
#include "sim/drumlin/DrumlinSegment.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace drumlin_test;

namespace {

// A forked child with a pipe each way. The child's body returns its exit code; it never
// returns into the test runner.
class Child {
public:
    explicit Child(const std::function<int(Child&)>& body) {
        int down[2];
        int up[2];
        if (pipe(down) != 0 || pipe(up) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            in_ = down[0];
            out_ = up[1];
            _exit(body(*this));
        }
        close(down[0]);
        close(up[1]);
        in_ = up[0];
        out_ = down[1];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(in_);
        close(out_);
    }

    void put(char c) { EXPECT_EQ(write(out_, &c, 1), 1); }
    // The next byte from the other side, or 0 when none came in time.
    char get(std::chrono::milliseconds limit = kWait) {
        pollfd p{in_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(limit.count())) != 1) {
            return 0;
        }
        char c = 0;
        return read(in_, &c, 1) == 1 ? c : 0;
    }
    // Kills the child and reaps it, so that its pid is gone for good.
    void killHard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    int exitCode() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool reaped_ = false;
};

// Attaches in the child and tells the parent; returns the handle (0xFFFF.. on failure).
std::int32_t attachInChild(const std::string& net, Collector& c) {
    const std::int32_t h = lib().connect(net.c_str());
    if (DRUMLIN_CONNECT_FAILED(h)) {
        return h;
    }
    DrumlinClientData* data = nullptr;
    if (lib().init(h, DRUMLIN_BITRATE_250K, 255, 255, &Collector::onFrame, &c, nullptr, &data) !=
        DRUMLIN_OK) {
        return DRUMLIN_CONNECT_SYSTEM;
    }
    return h;
}

// Maps the net's segment directly, as a crashed process would have left it.
drumlin::NetSegment* mapSegment(const std::string& net, std::size_t& size) {
    const std::string name = drumlin::segmentName(net.c_str(), geteuid());
    const int fd = shm_open(name.c_str(), O_RDWR, 0);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    fstat(fd, &st);
    size = static_cast<std::size_t>(st.st_size);
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<drumlin::NetSegment*>(p);
}

// Sends on another thread so that a send that hangs fails the test instead of stalling it.
bool sendsInTime(const Node& n, const DrumlinFrame& f) {
    auto done = std::make_shared<std::promise<std::int32_t>>();
    std::future<std::int32_t> result = done->get_future();
    std::thread([&n, f, done] { done->set_value(n.send(f)); }).detach();
    if (result.wait_for(kWait) != std::future_status::ready) {
        ADD_FAILURE() << "send did not return";
        std::abort(); // the detached sender still refers to the node
    }
    return result.get() == DRUMLIN_OK;
}

void expectNetWorks(const std::string& net) {
    Node a(net), b(net);
    ASSERT_TRUE(sendsInTime(a, frame(0x123, {1, 2, 3})));
    ASSERT_TRUE(b.collector.waitFor(1));
    EXPECT_EQ(b.collector.frames().at(0).id, 0x123u);
    EXPECT_EQ(a.statistics().attachedNodes, 2u);
}

} // namespace

TEST(DrumlinProcesses, FramesTravelBothWaysInOrder) {
    const std::string net = uniqueNet("twoproc");
    constexpr std::size_t kFrames = 2000;
    // Children are forked before the parent has threads of its own.
    Child child([&](Child& self) {
        // Echo every frame from the parent back.
        struct Echo {
            std::int32_t handle;
            std::atomic<std::size_t> count{0};
            static void onFrame(const DrumlinFrame* f, void* ctx) {
                auto* e = static_cast<Echo*>(ctx);
                lib().send(e->handle, f);
                ++e->count;
            }
        } echo;
        echo.handle = lib().connect(net.c_str());
        DrumlinClientData* data = nullptr;
        if (DRUMLIN_CONNECT_FAILED(echo.handle) ||
            lib().init(echo.handle, 125, 255, 255, &Echo::onFrame, &echo, nullptr, &data) != DRUMLIN_OK) {
            return 1;
        }
        self.put('R');
        const bool quit = self.get() == 'Q';
        lib().disconnect(echo.handle);
        return quit && echo.count == kFrames ? 0 : 2;
    });
    ASSERT_EQ(child.get(), 'R');
    Node parent(net);

    std::vector<DrumlinFrame> sent;
    for (std::size_t i = 0; i < kFrames; ++i) {
        DrumlinFrame f{};
        f.id =
            (i % 2 == 0) ? static_cast<std::uint32_t>(i % 0x800) : static_cast<std::uint32_t>(0x1FFFF000 + i);
        f.length = static_cast<std::uint16_t>(i % 9);
        for (int k = 0; k < f.length; ++k) {
            f.data[k] = static_cast<std::uint8_t>(i + k);
        }
        sent.push_back(f);
        ASSERT_EQ(parent.send(f), DRUMLIN_OK);
    }
    ASSERT_TRUE(parent.collector.waitFor(kFrames));
    const auto got = parent.collector.frames();
    ASSERT_EQ(got.size(), kFrames);
    for (std::size_t i = 0; i < kFrames; ++i) {
        ASSERT_EQ(std::memcmp(&got[i], &sent[i], sizeof(DrumlinFrame)), 0) << "frame " << i;
    }
    EXPECT_EQ(parent.statistics().attachedNodes, 2u);
    child.put('Q');
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(parent.statistics().attachedNodes, 1u);
}

TEST(DrumlinProcesses, AKilledNodesPlaceIsReclaimedAndTheNetGoesOn) {
    const std::string net = uniqueNet("killed");
    Child child([&](Child& self) {
        Collector c;
        if (DRUMLIN_CONNECT_FAILED(attachInChild(net, c))) {
            return 1;
        }
        self.put('R');
        self.get(std::chrono::seconds(60)); // until killed
        return 0;
    });
    ASSERT_EQ(child.get(), 'R');
    Node a(net), b(net);
    EXPECT_EQ(a.statistics().attachedNodes, 3u);

    // Fill the net to the last place, with the child holding one of them.
    std::vector<std::int32_t> extra;
    for (int i = 3; i < DRUMLIN_MAX_NODES; ++i) {
        const std::int32_t h = lib().connect(net.c_str());
        ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h)) << i;
        extra.push_back(h);
    }
    EXPECT_EQ(lib().connect(net.c_str()), DRUMLIN_CONNECT_NET_FULL);

    child.killHard();
    const std::int32_t h = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(h)) << "the dead node's place was not reclaimed";
    extra.push_back(h);
    EXPECT_EQ(a.statistics().attachedNodes, static_cast<std::uint32_t>(DRUMLIN_MAX_NODES));

    ASSERT_TRUE(sendsInTime(a, frame(0x77, {7})));
    ASSERT_TRUE(b.collector.waitFor(1));
    for (std::int32_t e : extra) {
        EXPECT_EQ(lib().disconnect(e), DRUMLIN_OK);
    }
    EXPECT_EQ(a.statistics().attachedNodes, 2u);
}

TEST(DrumlinProcesses, ANodeKilledWhileHoldingTheBusLockDoesNotStopIt) {
    const std::string net = uniqueNet("lockdead");
    Child child([&](Child& self) {
        Collector c;
        if (DRUMLIN_CONNECT_FAILED(attachInChild(net, c))) {
            return 1;
        }
        self.put('R');
        if (self.get() != 'L') {
            return 3;
        }
        std::size_t size = 0;
        drumlin::NetSegment* seg = mapSegment(net, size);
        if (seg == nullptr || pthread_mutex_lock(&seg->writeMutex) != 0) {
            return 2;
        }
        self.put('L'); // dies with the lock held, as if killed in the middle of a send
        self.get(std::chrono::seconds(60));
        return 0;
    });
    ASSERT_EQ(child.get(), 'R');
    Node a(net), b(net);
    child.put('L');
    ASSERT_EQ(child.get(), 'L');
    child.killHard();
    ASSERT_TRUE(sendsInTime(a, frame(0x42, {4, 2})));
    ASSERT_TRUE(b.collector.waitFor(1));
    EXPECT_EQ(b.collector.frames().at(0).id, 0x42u);
    EXPECT_EQ(a.statistics().attachedNodes, 2u);
}

namespace {

// Leaves a ready net behind as a crashed run would: its only node killed, holding the lock.
void leaveCrashedNet(const std::string& net) {
    Child child([&](Child& self) {
        Collector c;
        if (DRUMLIN_CONNECT_FAILED(attachInChild(net, c))) {
            return 1;
        }
        std::size_t size = 0;
        drumlin::NetSegment* seg = mapSegment(net, size);
        if (seg == nullptr || pthread_mutex_lock(&seg->writeMutex) != 0) {
            return 2;
        }
        self.put('R');
        self.get(std::chrono::seconds(60));
        return 0;
    });
    ASSERT_EQ(child.get(), 'R');
    child.killHard();
}

// Writes a raw segment file under the net's name.
void writeRawSegment(const std::string& net, std::size_t size, const std::function<void(void*)>& fill) {
    const std::string name = drumlin::segmentName(net.c_str(), geteuid());
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    if (size > 0) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ASSERT_NE(p, MAP_FAILED);
        fill(p);
        munmap(p, size);
    }
    close(fd);
}

} // namespace

TEST(DrumlinProcesses, NetsLeftBehindByCrashedRunsDoNotBlockANewRun) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> leaveBehind;
    };
    const std::size_t full = sizeof(drumlin::NetSegment);
    const Case cases[] = {
        {"creator died before sizing it",
         [](const std::string& net) { writeRawSegment(net, 0, [](void*) {}); }},
        {"creator died before marking it ready",
         [full](const std::string& net) { writeRawSegment(net, full, [](void*) {}); }},
        {"a layout of another build",
         [](const std::string& net) {
             writeRawSegment(net, 4096, [](void* p) {
                 auto* seg = static_cast<drumlin::NetSegment*>(p);
                 seg->magic.store(drumlin::kSegmentMagic);
                 seg->layoutVersion = drumlin::kLayoutVersion + 98;
             });
         }},
        {"only node killed holding the lock", [](const std::string& net) { leaveCrashedNet(net); }},
        {"last node died between closing and removing it",
         [](const std::string& net) {
             leaveCrashedNet(net);
             std::size_t size = 0;
             drumlin::NetSegment* seg = mapSegment(net, size);
             ASSERT_NE(seg, nullptr);
             seg->closed = 1;
             munmap(seg, size);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string net = uniqueNet("stale");
        c.leaveBehind(net);
        const std::string path = drumlin::segmentPath(drumlin::segmentName(net.c_str(), geteuid()));
        ASSERT_EQ(access(path.c_str(), F_OK), 0) << "nothing was left behind";
        const auto start = std::chrono::steady_clock::now();
        expectNetWorks(net);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_NE(access(path.c_str(), F_OK), 0) << "the new run's net outlived it";
    }
}

TEST(DrumlinProcesses, ProcessesStartingTogetherMeetOnOneNet) {
    // No start order: several processes race to create the same net.
    const std::string net = uniqueNet("race");
    constexpr int kChildren = 6;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(std::make_unique<Child>([&, i](Child& self) {
            Collector c;
            const std::int32_t h = attachInChild(net, c);
            if (DRUMLIN_CONNECT_FAILED(h)) {
                return 1;
            }
            self.put('R');
            if (self.get() != 'G') {
                return 2;
            }
            const DrumlinFrame f = counted(0x400 + i, i, 0);
            lib().send(h, &f);
            // Every other child's frame arrives.
            const bool all = c.waitFor(kChildren - 1);
            self.put(all ? 'D' : 'F');
            self.get();
            lib().disconnect(h);
            return all ? 0 : 3;
        }));
    }
    for (auto& c : children) {
        ASSERT_EQ(c->get(), 'R');
    }
    for (auto& c : children) {
        c->put('G');
    }
    for (auto& c : children) {
        EXPECT_EQ(c->get(), 'D');
    }
    for (auto& c : children) {
        c->put('Q');
        EXPECT_EQ(c->exitCode(), 0);
    }
}
