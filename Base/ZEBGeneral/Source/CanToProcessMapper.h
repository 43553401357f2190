#pragma once

#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"

class ZEBProcessBase;

// The key of a CAN subscription. Non-broadcast headers order before broadcast ones; then by
// net and function code; broadcast headers ignore the module, others order by it.
struct CanMailHeader {
    std::uint16_t net = 0;
    std::uint16_t functionCode = 0;
    bool broadcast = false;
    std::int32_t module = -1;

    CanMailHeader() = default;
    explicit CanMailHeader(const CanIdentity& identity)
        : net(identity.net), functionCode(identity.functionCode), broadcast(identity.broadcast),
          module(identity.module) {}

    bool operator<(const CanMailHeader& other) const;
    bool operator==(const CanMailHeader& other) const;
};

// Fans each CAN mail that several processes want out to all of them: the CAN layer delivers
// an identity to one mailbox (the CAN-mail subscriber process's), the mapper sends a copy to
// every subscriber, most recent subscriber first.
class CanToProcessMapper {
public:
    static constexpr int kCapacity = 50;

    explicit CanToProcessMapper(OSH_Mailbox mailbox);

    // The first subscriber of an identity registers the mapper's mailbox at the CAN layer.
    void addSubscriber(std::int32_t processId, const CanIdentity& identity);
    // A copy of the mail (process mail -4) to every subscriber of its identity, sent by the
    // post office without waiting; a refused copy is reported and the others still go out.
    void deliver(ZEBProcessBase& postOffice, const CanMailRecord& mail);

    OSH_Mailbox mailbox() const { return m_mailbox; }

private:
    OSH_Mailbox m_mailbox;
    ZEBMap<CanMailHeader, ZEBList<std::int32_t>> m_subscriptions;
    ZEBMutex m_mutex{"CanToProcessMapper"};
};

// The node's mapper, once the CAN-mail subscriber process has made it; none before.
CanToProcessMapper* canToProcessMapper();
void setCanToProcessMapper(CanToProcessMapper* mapper);
// What a process calls to receive the CAN mails of an identity as process mail; false when
// there is no mapper yet.
bool subscribeCanMail(std::int32_t processId, const CanIdentity& identity);
