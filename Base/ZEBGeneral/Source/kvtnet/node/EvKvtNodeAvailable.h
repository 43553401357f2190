#pragma once

// Node availability as the node layer reports it to the subscribers of the event registry.

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"

namespace zeb::kvtnet::node {

// A node became available. The flag is passed on from the peer's availability; only an
// event with the flag set means the node can be talked to now.
class EvKvtNodeAvailable : public zeb::events::Event {
public:
    EvKvtNodeAvailable(KvtNodePtr spNode, bool flag)
        : Event(2, 0), m_spNode(std::move(spNode)), m_flag(flag) {}
    EvKvtNodeAvailable(const EvKvtNodeAvailable&) = default;
    ZEB_EVENT_CHAIN(EvKvtNodeAvailable, zeb::events::Event)

    const KvtNodePtr& getNode() const { return m_spNode; }
    bool getFlag() const { return m_flag; }

private:
    KvtNodePtr m_spNode;
    bool m_flag;
};

// A node was lost.
class EvKvtNodeUnavailable : public zeb::events::Event {
public:
    explicit EvKvtNodeUnavailable(KvtNodePtr spNode) : Event(2, 0), m_spNode(std::move(spNode)) {}
    EvKvtNodeUnavailable(const EvKvtNodeUnavailable&) = default;
    ZEB_EVENT_CHAIN(EvKvtNodeUnavailable, zeb::events::Event)

    const KvtNodePtr& getNode() const { return m_spNode; }

private:
    KvtNodePtr m_spNode;
};

} // namespace zeb::kvtnet::node
