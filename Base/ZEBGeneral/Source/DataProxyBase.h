#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"

// One order of a mirrored data set, as it travels round the ring of the nodes: 192 bytes,
// of which the data proxy's id and the target node are common to all.
struct DataProxyOrder {
    static constexpr int kSize = 192;
    static constexpr std::int32_t kAllNodes = -3;
    std::int32_t proxyId = 0;
    std::int32_t targetNode = kAllNodes;
    std::uint8_t data[kSize - 8] = {};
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

// The ring mail (message id -22): the order, the origin unit and the kind (0 token, 1, 3
// order). The ring generation travels in the mail header's third word.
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
