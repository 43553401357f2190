#include "Base/ZEBGeneral/Source/Network/DDNetworkInterface.h"

namespace zeb::network {

DDNetworkInterfaceBase::DDNetworkInterfaceBase(std::int32_t type, std::int32_t index, const char* typeName,
                                               bool wlan)
    : m_type(type), m_index(index), m_typeName(typeName != nullptr ? typeName : ""), m_wlan(wlan) {}

bool DDNetworkInterfaceBase::host(HostInterface& out) const {
    const bool wantLoopback = !m_wlan && m_type == EthLoopback;
    int seen = 0;
    for (const HostInterface& h : hostInterfaces()) {
        const bool fits = m_wlan ? h.wireless : (wantLoopback ? h.loopback : (!h.loopback && !h.wireless));
        if (fits && seen++ == m_index) {
            out = h;
            return true;
        }
    }
    return false;
}

bool DDNetworkInterfaceBase::setIpConfiguration(std::uint32_t, std::uint32_t, std::uint32_t) {
    // Several simulated nodes share one machine: its addresses are not theirs to change.
    return false;
}

void DDNetworkInterfaceBase::ipConfiguration(std::uint32_t& address, std::uint32_t& mask,
                                             std::uint32_t& gateway) const {
    HostInterface h;
    if (!host(h)) {
        address = mask = gateway = 0;
        return;
    }
    address = h.address;
    mask = h.netmask;
    gateway = h.gateway;
}

std::vector<std::uint8_t> DDNetworkInterfaceBase::macBytes() const {
    HostInterface h;
    return host(h) ? h.mac : std::vector<std::uint8_t>(6, 0);
}

std::string DDNetworkInterfaceBase::systemName() const {
    HostInterface h;
    return host(h) ? h.name : std::string();
}

bool DDNetworkInterfaceBase::isUp() const {
    HostInterface h;
    return host(h) && h.up;
}

DDEthernetInterface::DDEthernetInterface(std::int32_t type, std::int32_t index)
    : DDNetworkInterfaceBase(type, index, ethernetInterfaceName(type), false) {}

DDWLANInterface::DDWLANInterface(std::int32_t type, std::int32_t index)
    : DDNetworkInterfaceBase(type, index, wlanInterfaceName(type), true) {}

} // namespace zeb::network
