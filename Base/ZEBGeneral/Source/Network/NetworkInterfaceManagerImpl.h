#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/Network/EthernetInterface.h"

namespace zeb::network {

class INetworkInterfaceFactory {
public:
    virtual ~INetworkInterfaceFactory() = default;
    // None (null) for a type this factory does not make.
    virtual EthernetInterface* createEthernet(const NetworkInterfaceRequest& request) = 0;
    virtual WLANInterface* createWlan(const NetworkInterfaceRequest& request) = 0;
};

// Ethernet types 1 to 8 and WLAN types 1 and 2.
class NetworkInterfaceFactory : public INetworkInterfaceFactory {
public:
    EthernetInterface* createEthernet(const NetworkInterfaceRequest& request) override;
    WLANInterface* createWlan(const NetworkInterfaceRequest& request) override;
};

// The node's interface objects, created once at start-up from the hardware description
// and never removed. Every operation runs under the store's mutex.
class NetworkInterfaceManagerImpl {
public:
    explicit NetworkInterfaceManagerImpl(std::unique_ptr<INetworkInterfaceFactory> factory);
    ~NetworkInterfaceManagerImpl();

    void addEthernet(const NetworkInterfaceRequest& request);
    void addWlan(const NetworkInterfaceRequest& request);
    bool findEthernet(std::int32_t index, EthernetInterface*& out);
    bool findWlan(std::int32_t index, WLANInterface*& out);
    void allInterfaces(std::vector<INetworkInterface*>& out);
    void ethernetInterfaces(std::vector<EthernetInterface*>& out);
    void wlanInterfaces(std::vector<WLANInterface*>& out);
    // One interface per controller the peripheral description counts, indexed per type.
    void addDescribedInterfaces();

private:
    std::unique_ptr<INetworkInterfaceFactory> m_factory;
    std::vector<INetworkInterface*> m_all;
    std::vector<EthernetInterface*> m_ethernet;
    std::vector<WLANInterface*> m_wlan;
    std::mutex m_mutex; // "NetworkInterfaceManagerImpl"
};

} // namespace zeb::network
