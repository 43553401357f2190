#pragma once

// The peer manager of the node program. With the network switched off the start-up selects
// the dummy manager, which knows no peer; the network's own manager comes with the network
// layer.
class SystemPeerManager {
public:
    static void selectDummy();
    static bool isDummySelected();
    // Whether peers can be reached: never through the dummy.
    static bool isAvailable() { return false; }
    static void resetForTest();
};
