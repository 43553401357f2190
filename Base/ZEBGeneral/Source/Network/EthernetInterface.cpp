#include "Base/ZEBGeneral/Source/Network/EthernetInterface.h"

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::network {
namespace {
void fill(IpConfiguration& out, std::uint32_t address, std::uint32_t mask, std::uint32_t gateway) {
    out.address = IpAddressValue(address);
    out.subnetMask = IpAddressValue(mask);
    out.gateway = IpAddressValue(gateway);
}

template <class Driver> Driver* required(Driver* driver, const char* name) {
    zeb::assert::assertNotNull(driver, name, __FILE__, __LINE__);
    return driver;
}
} // namespace

EthernetInterfaceStatistics::EthernetInterfaceStatistics(DDEthernetInterface* driver)
    : m_pDeviceDriver(required(driver, "EthernetInterfaceStatistics::m_pDeviceDriver")) {}

void EthernetInterfaceStatistics::get(EthernetStatisticsRecord& record) {
    m_pDeviceDriver->statistics(record);
}

EthernetInterface::EthernetInterface(DDEthernetInterface* driver)
    : m_pDeviceDriver(required(driver, "EthernetInterface::m_pDeviceDriver")),
      m_pEthernetInterfaceStatistics(std::make_unique<EthernetInterfaceStatistics>(driver)) {
    zeb::assert::assertNotNull(m_pEthernetInterfaceStatistics.get(),
                               "EthernetInterface::m_pEthernetInterfaceStatistics", __FILE__, __LINE__);
    m_macAddress = MACAddress(m_pDeviceDriver->macBytes());
}

EthernetInterface::~EthernetInterface() = default;

bool EthernetInterface::setIpConfiguration(const IpConfiguration& c) {
    return m_pDeviceDriver->setIpConfiguration(c.address.address(), c.subnetMask.address(),
                                               c.gateway.address());
}

void EthernetInterface::ipConfiguration(IpConfiguration& out) const {
    std::uint32_t a = 0;
    std::uint32_t m = 0;
    std::uint32_t g = 0;
    m_pDeviceDriver->ipConfiguration(a, m, g);
    fill(out, a, m, g);
}

std::string EthernetInterface::systemName() const {
    return m_pDeviceDriver->systemName();
}
bool EthernetInterface::isUp() const {
    return m_pDeviceDriver->isUp();
}
std::int32_t EthernetInterface::interfaceType() const {
    return m_pDeviceDriver->type();
}
std::int32_t EthernetInterface::index() const {
    return m_pDeviceDriver->index();
}
std::int32_t EthernetInterface::furtherValue() const {
    return m_pDeviceDriver->furtherValue();
}

WLANInterface::WLANInterface(DDWLANInterface* driver)
    : m_pDeviceDriver(required(driver, "WLANInterface::m_pDeviceDriver")) {
    m_macAddress = MACAddress(m_pDeviceDriver->macBytes());
}

WLANInterface::~WLANInterface() = default;

bool WLANInterface::setIpConfiguration(const IpConfiguration& c) {
    return m_pDeviceDriver->setIpConfiguration(c.address.address(), c.subnetMask.address(),
                                               c.gateway.address());
}

void WLANInterface::ipConfiguration(IpConfiguration& out) const {
    std::uint32_t a = 0;
    std::uint32_t m = 0;
    std::uint32_t g = 0;
    m_pDeviceDriver->ipConfiguration(a, m, g);
    fill(out, a, m, g);
}

std::string WLANInterface::systemName() const {
    return m_pDeviceDriver->systemName();
}
bool WLANInterface::isUp() const {
    return m_pDeviceDriver->isUp();
}
std::int32_t WLANInterface::interfaceType() const {
    return m_pDeviceDriver->type();
}
std::int32_t WLANInterface::index() const {
    return m_pDeviceDriver->index();
}
void WLANInterface::setWlanSettings(const WlanSettings& settings) {
    m_pDeviceDriver->setWlanSettings(settings);
}
void WLANInterface::wlanSettings(WlanSettings& out) const {
    out = m_pDeviceDriver->wlanSettings();
}

} // namespace zeb::network
