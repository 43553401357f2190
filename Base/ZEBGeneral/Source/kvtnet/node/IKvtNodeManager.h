#pragma once

namespace zeb::kvtnet::node {

// The network's manager of known nodes. Its operations belong to the network layer; the
// event layer only passes it on to the proxies that resolve node identities.
class IKvtNodeManager {
public:
    virtual ~IKvtNodeManager() = default;
};

// Stands in while the network is switched off.
class DummyKvtNodeManager : public IKvtNodeManager {};

} // namespace zeb::kvtnet::node
