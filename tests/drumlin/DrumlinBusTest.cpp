// The bus within one process: who gets a frame, in which order, with what content, and what
// a reader that falls behind loses.
#include "DrumlinTestSupport.h"
#include "sim/drumlin/DrumlinSegment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace drumlin_test;

TEST(DrumlinBus, AFrameReachesTheOthersButNeverItsSender) {
    const std::string net = uniqueNet("others");
    Node a(net), b(net), c(net);
    ASSERT_EQ(a.send(frame(0x181, {1})), DRUMLIN_OK);
    ASSERT_EQ(b.send(frame(0x182, {2})), DRUMLIN_OK);
    // A marker from c: once a and b have it, they have everything sent before it.
    ASSERT_EQ(c.send(frame(0x183, {3})), DRUMLIN_OK);
    ASSERT_TRUE(a.collector.waitFor(2));
    ASSERT_TRUE(b.collector.waitFor(2));
    ASSERT_TRUE(c.collector.waitFor(2));
    // One more round so that each reader has certainly passed its own frames.
    ASSERT_EQ(c.send(frame(0x184, {})), DRUMLIN_OK);
    ASSERT_EQ(a.send(frame(0x185, {})), DRUMLIN_OK);
    ASSERT_TRUE(a.collector.waitFor(3));
    ASSERT_TRUE(b.collector.waitFor(4));
    ASSERT_TRUE(c.collector.waitFor(3));

    auto ids = [](Collector& col) {
        std::vector<std::uint32_t> v;
        for (const DrumlinFrame& f : col.frames()) {
            v.push_back(f.id);
        }
        return v;
    };
    EXPECT_EQ(ids(a.collector), (std::vector<std::uint32_t>{0x182, 0x183, 0x184}));
    EXPECT_EQ(ids(b.collector), (std::vector<std::uint32_t>{0x181, 0x183, 0x184, 0x185}));
    EXPECT_EQ(ids(c.collector), (std::vector<std::uint32_t>{0x181, 0x182, 0x185}));
    EXPECT_EQ(a.statistics().attachedNodes, 3u);
    EXPECT_EQ(b.statistics().framesReceived, 4u);
}

TEST(DrumlinBus, IdentifiersLengthsAndDataArriveIntact) {
    const std::string net = uniqueNet("content");
    Node tx(net), rx(net);
    std::vector<DrumlinFrame> sent;
    // Standard and extended identifiers at their edges, every length from 0 to 8.
    const std::uint32_t ids[] = {0x000, 0x001, 0x7FF, 0x800, 0x12345678 & 0x1FFFFFFF, 0x1FFFFFFF};
    std::uint8_t byte = 0x10;
    for (std::uint32_t id : ids) {
        for (std::uint16_t len = 0; len <= 8; ++len) {
            DrumlinFrame f{};
            f.id = id;
            f.length = len;
            for (int i = 0; i < len; ++i) {
                f.data[i] = byte++;
            }
            sent.push_back(f);
        }
    }
    // Garbage beyond the length and in the unused field stays with the sender.
    DrumlinFrame dirty = frame(0x555, {0xAA, 0xBB});
    std::memset(dirty.data + 2, 0xEE, 6);
    dirty.unused = 0x7777;
    for (const DrumlinFrame& f : sent) {
        ASSERT_EQ(tx.send(f), DRUMLIN_OK);
    }
    ASSERT_EQ(tx.send(dirty), DRUMLIN_OK);
    ASSERT_TRUE(rx.collector.waitFor(sent.size() + 1));

    const auto got = rx.collector.frames();
    ASSERT_EQ(got.size(), sent.size() + 1);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(std::memcmp(&got[i], &sent[i], sizeof(DrumlinFrame)), 0) << "frame " << i;
    }
    const DrumlinFrame clean = frame(0x555, {0xAA, 0xBB});
    EXPECT_EQ(std::memcmp(&got.back(), &clean, sizeof clean), 0);
}

TEST(DrumlinBus, ManySendersAndReadersAllSeeOneOrder) {
    const std::string net = uniqueNet("many");
    constexpr int kNodes = 6;
    constexpr std::uint32_t kEach = 300;
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(std::make_unique<Node>(net));
    }
    std::vector<std::thread> senders;
    for (int i = 0; i < kNodes; ++i) {
        senders.emplace_back([&, i] {
            for (std::uint32_t n = 0; n < kEach; ++n) {
                EXPECT_EQ(nodes[i]->send(counted(0x200 + i, i, n)), DRUMLIN_OK);
            }
        });
    }
    for (std::thread& t : senders) {
        t.join();
    }
    std::vector<std::vector<DrumlinFrame>> seen(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        ASSERT_TRUE(nodes[i]->collector.waitFor((kNodes - 1) * kEach)) << "reader " << i;
        seen[i] = nodes[i]->collector.frames();
        ASSERT_EQ(seen[i].size(), (kNodes - 1) * kEach) << "reader " << i;
        std::map<std::uint32_t, std::uint32_t> nextOf;
        for (const DrumlinFrame& f : seen[i]) {
            ASSERT_NE(senderOf(f), static_cast<std::uint32_t>(i)) << "own frame delivered";
            ASSERT_EQ(numberOf(f), nextOf[senderOf(f)]++) << "reader " << i << " sender " << senderOf(f);
        }
    }
    // Every two readers saw the frames of the third parties in the same interleaving.
    for (int i = 0; i < kNodes; ++i) {
        for (int j = i + 1; j < kNodes; ++j) {
            auto common = [&](const std::vector<DrumlinFrame>& v) {
                std::vector<std::uint64_t> keys;
                for (const DrumlinFrame& f : v) {
                    if (senderOf(f) != static_cast<std::uint32_t>(i) &&
                        senderOf(f) != static_cast<std::uint32_t>(j)) {
                        keys.push_back(std::uint64_t{senderOf(f)} << 32 | numberOf(f));
                    }
                }
                return keys;
            };
            EXPECT_EQ(common(seen[i]), common(seen[j])) << "readers " << i << " and " << j;
        }
    }
}

TEST(DrumlinBus, NetsWithDifferentNamesAreSeparate) {
    const std::string base = uniqueNet("sep");
    // "/" and "_" map to the same character in the segment name; the nets must stay apart.
    Node a(base + "/0"), b(base + "_0"), c(base + "/0");
    ASSERT_EQ(b.send(frame(0x10, {})), DRUMLIN_OK);
    ASSERT_EQ(a.send(frame(0x11, {})), DRUMLIN_OK);
    ASSERT_TRUE(c.collector.waitFor(1));
    // b's frame went first; had it crossed over, c would have it before a's.
    EXPECT_EQ(c.collector.frames().at(0).id, 0x11u);
    EXPECT_EQ(b.statistics().attachedNodes, 1u);
    EXPECT_EQ(a.statistics().attachedNodes, 2u);
}

namespace {

// A receive call-back that holds its thread on the first frame until released.
struct Stalled {
    Collector collector;
    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    bool released = false;

    static void onFrame(const DrumlinFrame* f, void* self) {
        auto* s = static_cast<Stalled*>(self);
        std::unique_lock<std::mutex> lock(s->m);
        if (!s->entered) {
            s->entered = true;
            s->cv.notify_all();
            s->cv.wait_for(lock, kWait, [&] { return s->released; });
        }
        lock.unlock();
        s->collector.add(*f);
    }
};

std::atomic<int> g_overrunReports{0};
void countOverrun(std::int32_t error) {
    if (error == DRUMLIN_ERROR_RECEIVE_OVERRUN) {
        ++g_overrunReports;
    }
}

} // namespace

TEST(DrumlinBus, AReaderThatFallsBehindLosesTheOldestFramesAndCountsThem) {
    const std::string net = uniqueNet("overrun");
    Stalled stalled;
    Node tx(net, nullptr);
    Node slow(net, &Stalled::onFrame, &stalled);
    Node quick(net);
    g_overrunReports = 0;
    ASSERT_EQ(lib().setErrorTextCallback(slow.handle(), &countOverrun), DRUMLIN_OK);

    ASSERT_EQ(tx.send(counted(0x300, 0, 0)), DRUMLIN_OK);
    {
        std::unique_lock<std::mutex> lock(stalled.m);
        ASSERT_TRUE(stalled.cv.wait_for(lock, kWait, [&] { return stalled.entered; }));
    }
    constexpr std::uint32_t kExtra = 100;
    const std::uint32_t total = 1 + DRUMLIN_RING_FRAMES + kExtra;
    // Paced by the quick reader, which the slow one must not hold up: it keeps up and loses
    // nothing while the slow one stays stuck on its first frame.
    for (std::uint32_t n = 1; n < total; ++n) {
        ASSERT_EQ(tx.send(counted(0x300, 0, n)), DRUMLIN_OK);
        if (n % 512 == 0) {
            ASSERT_TRUE(quick.collector.waitFor(n + 1));
        }
    }
    ASSERT_TRUE(quick.collector.waitFor(total));
    EXPECT_EQ(quick.statistics().framesLost, 0u);

    {
        std::lock_guard<std::mutex> lock(stalled.m);
        stalled.released = true;
    }
    stalled.cv.notify_all();
    ASSERT_TRUE(stalled.collector.waitFor(1 + DRUMLIN_RING_FRAMES));

    const auto got = stalled.collector.frames();
    ASSERT_EQ(got.size(), 1u + DRUMLIN_RING_FRAMES);
    EXPECT_EQ(numberOf(got[0]), 0u);
    // The oldest frames after the held one are gone; the newest ring-full arrives in order.
    for (std::size_t i = 1; i < got.size(); ++i) {
        ASSERT_EQ(numberOf(got[i]), kExtra + i) << i;
    }
    const DrumlinStatistics s = slow.statistics();
    EXPECT_EQ(s.framesLost, kExtra);
    EXPECT_EQ(s.overruns, 1u);
    EXPECT_EQ(s.framesReceived, 1u + DRUMLIN_RING_FRAMES);
    EXPECT_EQ(g_overrunReports.load(), 1);

    // After the gap it keeps up again.
    ASSERT_EQ(tx.send(counted(0x300, 0, total)), DRUMLIN_OK);
    ASSERT_TRUE(stalled.collector.waitFor(2 + DRUMLIN_RING_FRAMES));
    EXPECT_EQ(numberOf(stalled.collector.frames().back()), total);
    EXPECT_EQ(slow.statistics().framesLost, kExtra);
}

namespace {

struct SelfDisconnect {
    std::int32_t handle = 0;
    std::atomic<std::int32_t> result{1};
    std::mutex m;
    std::condition_variable cv;
    bool done = false;

    static void onFrame(const DrumlinFrame*, void* self) {
        auto* s = static_cast<SelfDisconnect*>(self);
        s->result = lib().disconnect(s->handle);
        std::lock_guard<std::mutex> lock(s->m);
        s->done = true;
        s->cv.notify_all();
    }
};

} // namespace

TEST(DrumlinBus, TheCallBackMayDisconnectItsOwnAttachment) {
    const std::string net = uniqueNet("selfdisc");
    Node tx(net);
    SelfDisconnect sd;
    sd.handle = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(sd.handle));
    DrumlinClientData* data = nullptr;
    ASSERT_EQ(lib().init(sd.handle, 125, 255, 255, &SelfDisconnect::onFrame, &sd, nullptr, &data),
              DRUMLIN_OK);
    ASSERT_EQ(tx.statistics().attachedNodes, 2u);
    ASSERT_EQ(tx.send(frame(1, {})), DRUMLIN_OK);
    {
        std::unique_lock<std::mutex> lock(sd.m);
        ASSERT_TRUE(sd.cv.wait_for(lock, kWait, [&] { return sd.done; }));
    }
    EXPECT_EQ(sd.result.load(), DRUMLIN_OK);
    EXPECT_EQ(tx.statistics().attachedNodes, 1u);
    EXPECT_EQ(tx.send(frame(2, {})), DRUMLIN_OK);
}

TEST(DrumlinBus, ASendOnlyNodeAndFramesBeforeInit) {
    const std::string net = uniqueNet("sendonly");
    // Connected but not yet initialised: it may send, and what others send meanwhile is not
    // kept for it.
    const std::int32_t late = lib().connect(net.c_str());
    ASSERT_FALSE(DRUMLIN_CONNECT_FAILED(late));
    Node early(net);
    ASSERT_EQ(early.send(frame(0x1, {})), DRUMLIN_OK);
    const DrumlinFrame fromLate = frame(0x2, {});
    ASSERT_EQ(lib().send(late, &fromLate), DRUMLIN_OK);
    ASSERT_TRUE(early.collector.waitFor(1));

    Collector c;
    DrumlinClientData* data = nullptr;
    ASSERT_EQ(lib().init(late, 125, 255, 255, &Collector::onFrame, &c, nullptr, &data), DRUMLIN_OK);
    ASSERT_EQ(early.send(frame(0x3, {})), DRUMLIN_OK);
    ASSERT_TRUE(c.waitFor(1));
    EXPECT_EQ(c.frames().at(0).id, 0x3u);
    EXPECT_EQ(lib().disconnect(late), DRUMLIN_OK);
}

TEST(DrumlinBus, TheLastToLeaveRemovesTheNetAndTheNextComesToAFreshOne) {
    const std::string net = uniqueNet("last");
    {
        Node a(net), b(net);
        ASSERT_EQ(a.send(frame(1, {})), DRUMLIN_OK);
        ASSERT_TRUE(b.collector.waitFor(1));
    }
    const std::string path = drumlin::segmentPath(drumlin::segmentName(net.c_str(), geteuid()));
    EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " outlived its net";
    Node a(net), b(net);
    EXPECT_EQ(a.statistics().attachedNodes, 2u);
    ASSERT_EQ(b.send(frame(2, {})), DRUMLIN_OK);
    ASSERT_TRUE(a.collector.waitFor(1));
    EXPECT_EQ(a.collector.frames().at(0).id, 2u);
}
