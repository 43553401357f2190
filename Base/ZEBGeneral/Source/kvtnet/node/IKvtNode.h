#pragma once

#include <array>
#include <boost/serialization/export.hpp>
#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events {
class IEventDispatcher;
}

namespace zeb::kvtnet::node {

using NodeGuid = std::array<std::uint8_t, 16>;

// One node of the network, held through shared pointers. Travels only as the base of a
// concrete node: nothing of its own.
class IKvtNode {
public:
    virtual ~IKvtNode() = default;
    // The local node without an address: IllegalStateException "Local host address is not set".
    virtual zeb::kvtnet::service::AddressPtr getAddress() const = 0;
    virtual NodeGuid getGuid() const = 0;
    // An event dispatched to it reaches the event registry of the node. The local node without
    // registry: IllegalStateException "Event registry is not set".
    virtual zeb::events::IEventDispatcher* getEventDispatcher() const = 0;

    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{4C1B3E0A-6D2F-4B8E-9A51-0E7D2C9F3B64}";
};

using KvtNodePtr = std::shared_ptr<IKvtNode>;

int kvtNodeExportAnchor();
inline const int kKvtNodeExportAnchor = kvtNodeExportAnchor();

} // namespace zeb::kvtnet::node

BOOST_CLASS_EXPORT_KEY2(zeb::kvtnet::node::IKvtNode, "{4C1B3E0A-6D2F-4B8E-9A51-0E7D2C9F3B64}")
