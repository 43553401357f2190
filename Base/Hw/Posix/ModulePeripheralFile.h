#pragma once

#include <cstdint>
#include <string>

#include "Base/Hw/Posix/NetworkInterfaceType.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"

// The unit's peripherals from MOD_PERF.TXT: disk partitions, network controllers, display
// and key interface. Defaults (one disk part, no controllers, empty texts) stand when the
// file is missing or its check sum does not match.
class ModulePeripheralFile {
public:
    using EthernetMap = ZEBMap<zeb::network::EthernetInterfaceType, long>;
    using WlanMap = ZEBMap<zeb::network::WLANInterfaceType, long>;
    static constexpr int kMapCapacity = 10;

    // Reads "MOD_PERF.TXT" of the main folder on first use (after the part type).
    static ModulePeripheralFile& instance();
    // Reads the given file for a unit of the given part type.
    ModulePeripheralFile(const std::string& path, std::int32_t partType);

    bool hasDataDisk() const { return m_dataDisk; }
    std::int32_t diskPartCount() const { return m_diskParts; }
    const EthernetMap& ethernetControllers() const { return m_ethernet; }
    const WlanMap& wlanControllers() const { return m_wlan; }
    // Number of controllers of a type (0 when none).
    long ethernetCount(zeb::network::EthernetInterfaceType type) const;
    long wlanCount(zeb::network::WLANInterfaceType type) const;
    const std::string& cpuCard() const { return m_cpuCard; }
    const std::string& videoType() const { return m_videoType; }
    const std::string& screenResolution() const { return m_screenResolution; }
    const std::string& cfPartNumber() const { return m_cfPartNumber; }
    const std::string& keyInterfaceType() const { return m_keyInterfaceType; }

    // Test support: the next instance() reads the file again.
    static void resetForTest();

private:
    std::int32_t m_diskParts = 1;
    bool m_dataDisk = false;
    EthernetMap m_ethernet{kMapCapacity};
    WlanMap m_wlan{kMapCapacity};
    std::string m_cpuCard;
    std::string m_videoType;
    std::string m_screenResolution;
    std::string m_cfPartNumber;
    std::string m_keyInterfaceType;
};

// The data-disk answer of the peripheral description, in the form the OS shell asks it when
// it prepares the node's folders (oshSetDataDiskQuery).
bool modulePeripheralDataDiskQuery();
