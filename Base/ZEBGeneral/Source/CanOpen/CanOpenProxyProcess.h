#pragma once

namespace zeb::can_open {

// Turns SDO file transfers into blocking calls for their callers. The proxy joins the node
// with the CANopen layer; until then it exists so that the start-up can make sure of it, and
// every caller learns from isAvailable that no transfer can run.
class CanOpenProxyProcess {
public:
    // Created on first use under the singleton lock; never destroyed.
    static CanOpenProxyProcess& instance();
    bool isAvailable() const { return false; }

private:
    CanOpenProxyProcess() = default;
};

} // namespace zeb::can_open
