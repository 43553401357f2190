#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"

// One order of a mirrored data set, as it travels round the ring of the nodes: 192 bytes.
// Layout (little-endian on the wire): proxy id (32 bits; the ring's own proxy has id
// 999999999, so it needs all of them), target node (16 bits; a hardware unit or -3 for all
// nodes), payload length (16 bits, 0..180), action (32 bits; the proxies' codes run to
// -100027), payload (180 bytes).
struct DataProxyOrder {
    static constexpr int kSize = 192;
    static constexpr int kPayloadSize = 180;
    static constexpr std::int32_t kAllNodes = -3;
    // The action of a whole copy of the data set (sent as a file, no payload).
    static constexpr std::int32_t kWholeCopy = -3;

    std::int32_t proxyId = 0;
    std::int16_t targetNode = kAllNodes;
    std::uint16_t payloadLength = 0;
    std::int32_t action = 0;
    std::uint8_t payload[kPayloadSize] = {};

    // Packs the bytes into the payload and stores the length. More than 180 bytes are
    // refused with a report; the order keeps its payload.
    bool setPayload(const void* bytes, std::size_t length);
    bool setPayload(const std::string& text) { return setPayload(text.data(), text.size()); }
    // The payload when it holds at least one byte; false (out left as it is) when it is empty
    // or its length is beyond the payload (a malformed order).
    bool getPayload(std::vector<std::uint8_t>& bytes) const;
    bool getPayload(std::string& text) const;
};
static_assert(sizeof(DataProxyOrder) == DataProxyOrder::kSize);

// A data set that several nodes keep in step. Each proxy enters itself in the process-wide
// map under its id when constructed.
class DataProxyBase {
public:
    static constexpr int kMapCapacity = 20;
    explicit DataProxyBase(std::int32_t id);
    virtual ~DataProxyBase();
    DataProxyBase(const DataProxyBase&) = delete;
    DataProxyBase& operator=(const DataProxyBase&) = delete;

    std::int32_t id() const { return m_id; }
    virtual void initialise() { m_initialised = true; }
    bool isInitialised() const { return m_initialised; }
    void setTargets(const std::vector<std::int32_t>& units) { m_targets = units; }
    const std::vector<std::int32_t>& targets() const { return m_targets; }
    // With the ident of no process the order is handled locally.
    virtual void prepareOrder(DataProxyOrder& /*order*/, const ProcessIdent& /*next*/) {}
    virtual void applyOrder(DataProxyOrder& /*order*/, const ProcessIdent& /*next*/) {}
    virtual void completeOrder(DataProxyOrder& /*order*/) {}

    // Puts the order, with this proxy's id, into the node's order queue.
    void postOrder(DataProxyOrder order);
    // A whole copy of the data set (action -3, no payload) for all nodes.
    void postWholeCopy();

protected:
    bool m_initialised = false;

private:
    std::int32_t m_id;
    std::vector<std::int32_t> m_targets;
};

// The process-wide map of the data proxies (at most 20) and their order queue.
namespace dataproxy {
// An unknown id is an assertion and gives none.
DataProxyBase* find(std::int32_t id);
std::vector<DataProxyBase*> all();
void pushOrder(const DataProxyOrder& order);
bool popOrder(DataProxyOrder& order);
// Test support: forgets every proxy and order.
void resetForTest();
} // namespace dataproxy

// The ring mail (message id -22): the order (field by field), the origin unit and the kind
// (0 token, 1, 3 order); 200 bytes, a full mail body. The ring generation travels in the
// mail header's third word.
class DataProxyMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -22;
    enum Kind : std::int32_t { kToken = 0, kIgnored = 1, kOrder = 3 };
    DataProxyMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t generation = 0;
    DataProxyOrder order;
    std::int32_t origin = 0;
    std::int32_t kind = kToken;
};
