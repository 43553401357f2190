#pragma once

#include <atomic>

// Controls the node's network links (bringing interfaces up and down as the rig asks). It
// comes with the network services; this form keeps the start-up's control flag and the one
// instance, runs no thread and touches no interface.
class NetworkControlProcess {
public:
    // The first creation becomes the node's instance.
    explicit NetworkControlProcess(bool controlFlag);
    bool controlFlag() const { return m_controlFlag; }
    bool isAvailable() const { return false; }

    static NetworkControlProcess* instance();
    static void resetForTest();

private:
    bool m_controlFlag;
};
