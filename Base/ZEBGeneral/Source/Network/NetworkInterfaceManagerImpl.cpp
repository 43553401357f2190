#include "Base/ZEBGeneral/Source/Network/NetworkInterfaceManagerImpl.h"

#include "Base/Hw/Posix/ModulePeripheralFile.h"

namespace zeb::network {

EthernetInterface* NetworkInterfaceFactory::createEthernet(const NetworkInterfaceRequest& request) {
    if (request.type < 1 || request.type > 8) {
        return nullptr;
    }
    return new EthernetInterface(new DDEthernetInterface(request.type, request.index));
}

WLANInterface* NetworkInterfaceFactory::createWlan(const NetworkInterfaceRequest& request) {
    if (request.type < 1 || request.type > 2) {
        return nullptr;
    }
    return new WLANInterface(new DDWLANInterface(request.type, request.index));
}

NetworkInterfaceManagerImpl::NetworkInterfaceManagerImpl(std::unique_ptr<INetworkInterfaceFactory> factory)
    : m_factory(std::move(factory)) {}

NetworkInterfaceManagerImpl::~NetworkInterfaceManagerImpl() {
    for (INetworkInterface* i : m_all) {
        delete i;
    }
}

void NetworkInterfaceManagerImpl::addEthernet(const NetworkInterfaceRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (EthernetInterface* created = m_factory->createEthernet(request); created != nullptr) {
        m_ethernet.push_back(created);
        m_all.push_back(created);
    }
}

void NetworkInterfaceManagerImpl::addWlan(const NetworkInterfaceRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (WLANInterface* created = m_factory->createWlan(request); created != nullptr) {
        m_wlan.push_back(created);
        m_all.push_back(created);
    }
}

bool NetworkInterfaceManagerImpl::findEthernet(std::int32_t index, EthernetInterface*& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (EthernetInterface* i : m_ethernet) {
        if (i->index() == index) {
            out = i;
            return true;
        }
    }
    return false;
}

bool NetworkInterfaceManagerImpl::findWlan(std::int32_t index, WLANInterface*& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (WLANInterface* i : m_wlan) {
        if (i->index() == index) {
            out = i;
            return true;
        }
    }
    return false;
}

void NetworkInterfaceManagerImpl::allInterfaces(std::vector<INetworkInterface*>& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_all;
}

void NetworkInterfaceManagerImpl::ethernetInterfaces(std::vector<EthernetInterface*>& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_ethernet;
}

void NetworkInterfaceManagerImpl::wlanInterfaces(std::vector<WLANInterface*>& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_wlan;
}

void NetworkInterfaceManagerImpl::addDescribedInterfaces() {
    const ModulePeripheralFile& description = ModulePeripheralFile::instance();
    const auto& ethernet = description.ethernetControllers();
    for (int p = 0; p < ethernet.count(); ++p) {
        for (long i = 0; i < ethernet.valueAt(p); ++i) {
            addEthernet(NetworkInterfaceRequest{static_cast<std::int32_t>(i), ethernet.keyAt(p)});
        }
    }
    const auto& wlan = description.wlanControllers();
    for (int p = 0; p < wlan.count(); ++p) {
        for (long i = 0; i < wlan.valueAt(p); ++i) {
            addWlan(NetworkInterfaceRequest{static_cast<std::int32_t>(i), wlan.keyAt(p)});
        }
    }
}

} // namespace zeb::network
