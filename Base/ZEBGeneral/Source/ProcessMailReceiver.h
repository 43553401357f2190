#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/ProcessMailTransfer.h"
#include "Base/ZEBGeneral/Source/Task.h"

// Receives the process mails of one peer node from CAN, acknowledges them and posts each to
// its receiving process on this node.
class ProcessMailReceiver : public Task {
public:
    static constexpr int kSlots = 500;
    static constexpr int kPriority = 53;
    static constexpr int kStackSize = 16384;
    static constexpr std::uint32_t kSegmentTimeoutMs = 10000;
    static constexpr std::int32_t kSlowSegmentMs = 2000;

    explicit ProcessMailReceiver(std::int32_t peerModule);

    void run() override;

    std::int32_t peerModule() const { return m_peerModule; }

    // Handles one received CAN mail (used by run): a header starts a transfer that runs to its
    // end; anything else is ignored.
    void handle(const CanMailRecord& frame);

private:
    void sendAck(std::uint8_t byte);

    CanIdentity m_dataIdentity;
    std::int32_t m_peerModule;
    CanMailRecord m_ackFrame;
    ProcessMailTransfer m_transfer;
    ProcessMailAck m_ack;
};
