#pragma once

// The checksums of the node's XML files as other nodes ask for them (remote side) and as the
// own node asks other nodes for theirs (proxy side). Both come with the remote-file layer;
// until then they exist for the start-up and answer that no checksum is available.
class XMLCheckSumRemote {
public:
    // Created on first use under the singleton lock; never destroyed.
    static XMLCheckSumRemote& instance();
    bool isAvailable() const { return false; }

private:
    XMLCheckSumRemote() = default;
};

class XMLCheckSumProxy {
public:
    // Created on first use under the singleton lock; never destroyed.
    static XMLCheckSumProxy& instance();
    bool isAvailable() const { return false; }

private:
    XMLCheckSumProxy() = default;
};
