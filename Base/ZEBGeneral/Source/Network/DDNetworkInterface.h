#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/Network/HostNetworkInterfaces.h"
#include "Base/ZEBGeneral/Source/Network/INetworkInterface.h"

namespace zeb::network {

// Device driver of one network controller on a PC: the machine's interface of the same
// kind and index (loopback for the loop-back type, wireless interfaces for WLAN types,
// other interfaces for the Ethernet types), read when asked. The machine's configuration
// is never changed: setIpConfiguration is refused.
class DDNetworkInterfaceBase {
public:
    DDNetworkInterfaceBase(std::int32_t type, std::int32_t index, const char* typeName, bool wlan);
    virtual ~DDNetworkInterfaceBase() = default;

    // Refused on a PC: false, nothing changes.
    bool setIpConfiguration(std::uint32_t address, std::uint32_t mask, std::uint32_t gateway);
    void ipConfiguration(std::uint32_t& address, std::uint32_t& mask, std::uint32_t& gateway) const;
    std::vector<std::uint8_t> macBytes() const;
    std::string systemName() const;
    bool isUp() const;

    std::int32_t type() const { return m_type; }
    std::int32_t index() const { return m_index; }
    const std::string& typeName() const { return m_typeName; }
    std::int32_t furtherValue() const { return m_furtherValue; }

private:
    bool host(HostInterface& out) const;

    std::int32_t m_type;
    std::int32_t m_index;
    std::string m_typeName;
    bool m_wlan;
    std::int32_t m_furtherValue = -1;
};

class DDEthernetInterface : public DDNetworkInterfaceBase {
public:
    DDEthernetInterface(std::int32_t type, std::int32_t index);
    // Six zeros on a PC.
    void statistics(EthernetStatisticsRecord& record) const { record = EthernetStatisticsRecord{}; }
};

struct WlanSettings {
    std::string networkName;
    std::int32_t values[3] = {-1, -1, -1};
    std::string key;
    std::int32_t lastValue = -1;
};

class DDWLANInterface : public DDNetworkInterfaceBase {
public:
    DDWLANInterface(std::int32_t type, std::int32_t index);
    // Kept by the driver only (the machine's radio is not touched).
    void setWlanSettings(const WlanSettings& settings) { m_settings = settings; }
    const WlanSettings& wlanSettings() const { return m_settings; }
    bool query1() const { return false; }
    bool query2() const { return false; }

private:
    WlanSettings m_settings;
};

} // namespace zeb::network
