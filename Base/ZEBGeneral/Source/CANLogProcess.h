#pragma once

#include <cstdint>
#include <mutex>

#include "Base/ZEBGeneral/Source/CANLogStore.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// The node's CAN log: receives the frames the net drivers log without a log file. It
// registers itself as the receiver of the CAN log mails when it is constructed. This form
// keeps the count and the last record of each net; storing the traffic belongs to the log
// subsystem.
class CANLogProcess : public ZEBProcess {
public:
    static constexpr const char* kName = "CANLogProcess";
    static constexpr int kPriority = 20;
    static constexpr int kStackSize = 16384;
    static constexpr int kMailboxLength = 500;
    static constexpr int kNets = 2;

    explicit CANLogProcess(std::int32_t processId);

    void run() override;
    // Takes one CAN log mail; other mails are passed over.
    void handle(ZEBMail& mail);

    std::uint32_t recordCount(std::uint16_t net) const;
    // False before the net logged anything.
    bool lastRecord(std::uint16_t net, zeb::can::DDCanMailWithTime& record) const;

private:
    mutable std::mutex m_mutex;
    std::uint32_t m_counts[kNets] = {};
    zeb::can::DDCanMailWithTime m_last[kNets];
};
