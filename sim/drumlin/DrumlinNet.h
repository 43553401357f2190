// One attachment's view of a simulated CAN net: the mapped segment, its place in the net and
// the operations on the shared ring. Not thread-aware beyond what the segment itself needs:
// the caller (the attachment) decides which thread reads.
#pragma once

#include "DrumlinSegment.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace drumlin {

class DrumlinNet {
public:
    // Creates or joins the net of that name and takes a place in it. On failure returns null
    // and sets `failure` to one of the DRUMLIN_CONNECT_* results.
    static std::unique_ptr<DrumlinNet> attach(const char* netName, std::int32_t& failure);

    DrumlinNet(const DrumlinNet&) = delete;
    DrumlinNet& operator=(const DrumlinNet&) = delete;
    ~DrumlinNet(); // unmaps; call leave() first to give the place back

    // Gives the place back; the last live attachment also removes the net's name.
    void leave();

    // Puts one (already checked) frame on the bus.
    void send(const DrumlinFrame& frame);

    // Live attachments of the net, after reclaiming the places of dead processes.
    std::uint32_t liveNodes();

    std::uint64_t tag() const { return tag_; }

    // Reader side.
    enum class Read { Ok, Gone };
    std::uint64_t published() const { return seg_->writeSeq.load(std::memory_order_acquire); }
    std::uint32_t wakeValue() const { return seg_->wakeWord.load(std::memory_order_seq_cst); }
    // Copies frame `seq`; Gone when a writer has already reused its place in the ring.
    Read read(std::uint64_t seq, DrumlinFrame& frame, std::uint64_t& sender) const;
    // Sleeps while the wake word still holds `seen`, at most `timeoutMs`.
    void waitFor(std::uint32_t seen, int timeoutMs) const;
    // Changes the wake word and wakes every sleeping reader of the net; each looks at its own
    // state (a stop request) and goes back to sleep.
    void wakeAll() const;

private:
    DrumlinNet(NetSegment* seg, std::size_t size, dev_t dev, ino_t ino, std::string shmName);
    bool lock();
    void unlock();
    void reclaimDead();
    bool claimSlot(); // under the lock
    void wakeSleepers() const;

    NetSegment* seg_;
    std::size_t size_;
    dev_t dev_;
    ino_t ino_;
    std::string shmName_;
    int slot_ = -1;
    std::uint64_t tag_ = 0;
};

} // namespace drumlin
