#pragma once

namespace zeb::kvtnet::node {
class IKvtNodeManager;
}

// The node manager of the node program. With the network switched off the start-up selects
// the dummy manager, which refuses every operation; the network's own manager comes with the
// network layer, and until then no other is selected.
class SystemKvtNodeManager {
public:
    static void selectDummy();
    // The selected manager; none before a selection.
    static zeb::kvtnet::node::IKvtNodeManager* manager();
    static bool isDummySelected();
    static void resetForTest();
};
