#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/DataProxyBase.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// Carries the data proxies' orders round the ring of the present nodes as one circulating
// mail. The application node with hardware unit 0 is the ring master: it starts the ring,
// watches it and restarts it with a new generation when the mail is lost.
class DataProxyProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 34;
    static constexpr std::int32_t kStackSize = 51200;
    static constexpr std::int32_t kMailboxLength = 100;
    static constexpr std::int32_t kInitProxyId = 999999999;
    static constexpr std::int32_t kDefaultRingTimeoutMs = 15000;

    DataProxyProcess();
    void run() override;

    static void setRingTimeout(std::int32_t ms);
    // The start-up waits for this: the handshake between the nodes is done.
    static bool isReady();
    // The process id of the data proxy process of a node kind (-48 boom, -49 display, -50 ZEV).
    static std::int32_t processIdOfKind(std::int32_t kind);

    bool isMaster() const { return m_master; }
    bool isSingleNode() const { return m_singleNode; }
    std::int32_t generation() const { return m_generation; }
    const std::vector<ProcessIdent>& ring() const { return m_ring; }
    // The order that went out in the last ring mail and has not come back (master only).
    const std::optional<DataProxyOrder>& orderInFlight() const { return m_inFlight; }

    // Ring steps (used by run; tests drive them directly).
    ProcessIdent nextAlive();
    void sendNext(bool sleepWhenIdle);
    void handleMail(ZEBMail& mail);
    void startUpHandshake();
    // One round of the single-node loop: one queued order handled locally.
    void singleNodeRound();
    // The master's reaction to a lost mail.
    void ringTimedOut();

private:
    void sendRingMail(const ProcessIdent& to, DataProxyMail& mail);
    void sendOrder(DataProxyOrder& order);
    void writeRoundTime(double seconds);

    bool m_master;
    std::int32_t m_generation = 0;
    bool m_singleNode = false;
    bool m_initialisedReported = false;
    std::vector<ProcessIdent> m_ring;
    std::size_t m_ownPosition = 0;
    std::vector<std::int32_t> m_otherUnits;
    std::optional<DataProxyOrder> m_inFlight;
};

// The data base's header texts (1 to 5), kept alike on every node: the setter stores the
// text and passes it on to the other nodes, the getter fills `text` and returns it.
void dataProxySetText(std::int32_t index, const ZEBString& text);
ZEBString& dataProxyGetText(std::int32_t index, ZEBString& text);
