#pragma once

#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"

namespace zeb::kvtnet::node {

// The network's manager of known nodes. Its further operations belong to the network layer;
// the event layer uses the lookup by GUID to resolve the origin node of a loaded dispatcher
// proxy.
class IKvtNodeManager {
public:
    virtual ~IKvtNodeManager() = default;
    // The node with that GUID; empty when the GUID is unknown.
    virtual KvtNodePtr getNode(const NodeGuid& guid) = 0;
};

} // namespace zeb::kvtnet::node
