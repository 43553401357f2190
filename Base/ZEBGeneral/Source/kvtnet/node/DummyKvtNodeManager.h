#pragma once

#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNodeManager.h"

namespace zeb::kvtnet::node {

// Stands in while the network is switched off: every operation throws
// NotSupportedOperationException "DummyKvtNodeManager does does not support this operation".
class DummyKvtNodeManager : public IKvtNodeManager {
public:
    KvtNodePtr getNode(const NodeGuid& guid) override;
};

} // namespace zeb::kvtnet::node
