#pragma once

#include <cstdint>
#include <string>

#include "Base/Hw/Posix/NetworkInterfaceType.h"
#include "Base/ZEBBasic/Source/IpAddressValue.h"
#include "Base/ZEBGeneral/Source/Network/MACAddress.h"

namespace zeb::network {

struct IpConfiguration {
    IpAddressValue address;
    IpAddressValue subnetMask;
    IpAddressValue gateway;
};

// Which controller to make an interface object for: index 0, 1, ... per type.
struct NetworkInterfaceRequest {
    std::int32_t index = 0;
    std::int32_t type = 0;
};

// Six traffic counters of an Ethernet controller.
struct EthernetStatisticsRecord {
    std::int32_t counters[6] = {0, 0, 0, 0, 0, 0};
};

class IEthernetInterfaceStatistics {
public:
    virtual ~IEthernetInterfaceStatistics() = default;
    virtual void get(EthernetStatisticsRecord& record) = 0;
};

// A network controller of the node. On a PC the objects describe the machine's own
// interfaces and never change them: setting an IP configuration is refused (false).
class INetworkInterface {
public:
    virtual ~INetworkInterface() = default;
    virtual bool setIpConfiguration(const IpConfiguration& configuration) = 0;
    virtual void ipConfiguration(IpConfiguration& out) const = 0;
    virtual const MACAddress& macAddress() const = 0;
    // The machine's interface behind the object ("" when the machine has none for it).
    virtual std::string systemName() const = 0;
    virtual bool isUp() const = 0;
    virtual std::int32_t interfaceType() const = 0;
    virtual std::int32_t index() const = 0;
};

} // namespace zeb::network
