#pragma once

#include <atomic>
#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBGeneral/Source/ProcessMailTransfer.h"
#include "Base/ZEBGeneral/Source/Task.h"

// Sends the node's mails for processes on other nodes over CAN, one at a time: a header
// frame, the acknowledgement of the header, the body in numbered 7-byte segments, the final
// acknowledgement. A mail whose transfer fails is reported and dropped.
class ProcessMailSender : public Task {
public:
    static constexpr int kQueueSlots = 500;
    static constexpr int kAckSlots = 10;
    static constexpr int kPriority = 52;
    static constexpr int kStackSize = 16384;
    static constexpr std::uint32_t kAckTimeoutMs = 60000;
    static constexpr std::int32_t kSlowAckMs = 3000;

    // ackTimeoutMs: how long each acknowledgement is awaited (tests shorten it).
    explicit ProcessMailSender(std::uint32_t ackTimeoutMs = kAckTimeoutMs);

    void run() override;

    OSH_Mailbox queue() const { return m_queue; }
    // Mails acknowledged by their receiving node, and mails dropped after a failure.
    int deliveredCount() const { return m_delivered.load(); }
    int failedCount() const { return m_failed.load(); }

    // One transfer of the mail in the transfer record; true when the receiving node
    // acknowledged it (used by run).
    bool transferOne();

private:
    // Waits for the acknowledgement of one phase (header or final). Acknowledgements of the
    // other phase are stale ones of an earlier, failed transfer and are passed over; a
    // refusal ends the wait at once.
    bool waitAck(std::uint8_t expectedCounter, bool headerPhase);
    void drainAcks();
    void sendFrame(std::uint16_t functionCode, const std::uint8_t* data, int length);
    void reportAckTimeout(std::int32_t module);
    void reportDead(std::int32_t module);

    OSH_Mailbox m_queue;
    ProcessMailTransfer m_transfer;
    ProcessMailAck m_ack;
    std::int32_t m_ownModule;
    std::uint32_t m_ackTimeoutMs;
    std::atomic<int> m_delivered{0};
    std::atomic<int> m_failed{0};
};
