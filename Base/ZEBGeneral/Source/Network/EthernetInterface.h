#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/Network/DDNetworkInterface.h"
#include "Base/ZEBGeneral/Source/Network/INetworkInterface.h"

namespace zeb::network {

class EthernetInterfaceStatistics : public IEthernetInterfaceStatistics {
public:
    // Throws the not-null failure when the driver is missing.
    explicit EthernetInterfaceStatistics(DDEthernetInterface* driver);
    void get(EthernetStatisticsRecord& record) override;

private:
    DDEthernetInterface* m_pDeviceDriver;
};

// An Ethernet controller of the node over its device driver (owned).
class EthernetInterface : public INetworkInterface {
public:
    // Throws the not-null failure when the driver is missing.
    explicit EthernetInterface(DDEthernetInterface* driver);
    ~EthernetInterface() override;

    bool setIpConfiguration(const IpConfiguration& configuration) override;
    void ipConfiguration(IpConfiguration& out) const override;
    const MACAddress& macAddress() const override { return m_macAddress; }
    std::string systemName() const override;
    bool isUp() const override;
    std::int32_t interfaceType() const override;
    std::int32_t index() const override;
    std::int32_t furtherValue() const;
    IEthernetInterfaceStatistics& statistics() { return *m_pEthernetInterfaceStatistics; }

private:
    MACAddress m_macAddress;
    std::unique_ptr<DDEthernetInterface> m_pDeviceDriver;
    std::unique_ptr<EthernetInterfaceStatistics> m_pEthernetInterfaceStatistics;
};

class WLANInterface : public INetworkInterface {
public:
    explicit WLANInterface(DDWLANInterface* driver);
    ~WLANInterface() override;

    bool setIpConfiguration(const IpConfiguration& configuration) override;
    void ipConfiguration(IpConfiguration& out) const override;
    const MACAddress& macAddress() const override { return m_macAddress; }
    std::string systemName() const override;
    bool isUp() const override;
    std::int32_t interfaceType() const override;
    std::int32_t index() const override;
    void setWlanSettings(const WlanSettings& settings);
    void wlanSettings(WlanSettings& out) const;

private:
    MACAddress m_macAddress;
    std::unique_ptr<DDWLANInterface> m_pDeviceDriver;
};

} // namespace zeb::network
