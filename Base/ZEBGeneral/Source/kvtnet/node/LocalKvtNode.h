#pragma once

// The local kvtnet node of the process and the form in which a node travels: written into an
// archive, any node is read back as a proxy that names the writing node by its GUID.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::kvtnet::node {

namespace detail {

// A node known by its GUID only. The queries that need the network are not available until
// the network layer resolves the GUID: they throw IllegalStateException.
class KvtNodeProxy : public IKvtNode {
public:
    KvtNodeProxy() = default;
    explicit KvtNodeProxy(const NodeGuid& guid) : m_guid(guid) {}

    zeb::kvtnet::service::AddressPtr getAddress() const override;
    NodeGuid getGuid() const override { return m_guid; }
    zeb::events::IEventDispatcher* getEventDispatcher() const override;

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{8E0F5A27-3B1C-4D6A-B2E9-71C4F0A8D315}";

private:
    NodeGuid m_guid{};
};

int kvtNodeProxyExportAnchor();
inline const int kKvtNodeProxyExportAnchor = kvtNodeProxyExportAnchor();

} // namespace detail

// The process's own node, created on first use under the singleton lock; its GUID names the
// own module. Never deleted.
KvtNodePtr localKvtNode();

// What to write into an archive for a node: the node itself when it already is a proxy,
// otherwise a proxy of its GUID (one per process for the local node).
KvtNodePtr travellingForm(const KvtNodePtr& spNode);

} // namespace zeb::kvtnet::node

BOOST_CLASS_EXPORT_KEY2(zeb::kvtnet::node::detail::KvtNodeProxy, "{8E0F5A27-3B1C-4D6A-B2E9-71C4F0A8D315}")
