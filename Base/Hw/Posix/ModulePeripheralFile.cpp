#include "Base/Hw/Posix/ModulePeripheralFile.h"

#include <atomic>
#include <cctype>

#include "Base/Hw/Posix/ModuleInfoFile.h"
#include "Base/ZEBBasic/Source/Singleton.h"

using namespace zeb::network;

namespace {
std::atomic<ModulePeripheralFile*> s_peripheralFile{nullptr};

bool ethernetTypeOf(const std::string& name, EthernetInterfaceType& type) {
    for (int i = 0; i < kEthernetInterfaceTypeCount; ++i) {
        if (name == kEthernetInterfaceNames[i]) {
            type = static_cast<EthernetInterfaceType>(i);
            return true;
        }
    }
    return false;
}

bool wlanTypeOf(const std::string& name, WLANInterfaceType& type) {
    for (int i = 0; i < kWLANInterfaceTypeCount; ++i) {
        if (name == kWLANInterfaceNames[i]) {
            type = static_cast<WLANInterfaceType>(i);
            return true;
        }
    }
    return false;
}

// The controller a unit of the part type carries when the file does not name it.
bool defaultEthernetType(std::int32_t partType, EthernetInterfaceType& type) {
    if ((partType >= 3 && partType <= 7) || partType == 11) {
        type = EthR8139C;
        return true;
    }
    if ((partType >= 8 && partType <= 10) || partType == 12 || partType == 13 ||
        (partType >= 21 && partType <= 23)) {
        type = EthI82562;
        return true;
    }
    return false;
}
} // namespace

ModulePeripheralFile::ModulePeripheralFile(const std::string& path, std::int32_t partType) {
    static const std::vector<std::string> keys = {"CPU-Card",
                                                  "DiskParts",
                                                  "LAN",
                                                  "LAN2",
                                                  "WLAN",
                                                  "ETH-Controller",
                                                  "ETH2-Controller",
                                                  "WLAN-Controller",
                                                  "Video-Type",
                                                  "Screen-Resolution",
                                                  "CF-partnumber",
                                                  "Key-Interface-Type"};
    const auto contents = zeb::modulefile::read(path, ": \n", keys);
    if (!contents.valid) {
        return;
    }
    auto value = [&](const char* key) {
        auto it = contents.values.find(key);
        return it == contents.values.end() ? std::string() : it->second;
    };
    m_cpuCard = value("CPU-Card");
    m_videoType = value("Video-Type");
    m_screenResolution = value("Screen-Resolution");
    for (char& c : m_screenResolution) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    m_cfPartNumber = value("CF-partnumber");
    m_keyInterfaceType = value("Key-Interface-Type");

    const long diskParts = zeb::modulefile::parseInteger(value("DiskParts"));
    m_diskParts = diskParts > 1 ? static_cast<std::int32_t>(diskParts) : 1;
    m_dataDisk = diskParts > 1;

    EthernetInterfaceType type = NoEthernetCard;
    if (zeb::modulefile::parseInteger(value("LAN")) > 0) {
        if (ethernetTypeOf(value("ETH-Controller"), type)) {
            m_ethernet.insert(type, 1);
            m_ethernet.insert(EthLoopback, 1);
        } else if (defaultEthernetType(partType, type)) {
            m_ethernet.insert(type, 1);
        }
    }
    if (zeb::modulefile::parseInteger(value("LAN2")) > 0 && ethernetTypeOf(value("ETH2-Controller"), type)) {
        long count = 0;
        m_ethernet.find(type, count);
        m_ethernet.insert(type, count + 1);
    }
    WLANInterfaceType wlanType = NoWLANCard;
    if (zeb::modulefile::parseInteger(value("WLAN")) > 0 && wlanTypeOf(value("WLAN-Controller"), wlanType)) {
        m_wlan.insert(wlanType, 1);
    }
}

long ModulePeripheralFile::ethernetCount(EthernetInterfaceType type) const {
    long count = 0;
    m_ethernet.find(type, count);
    return count;
}

long ModulePeripheralFile::wlanCount(WLANInterfaceType type) const {
    long count = 0;
    m_wlan.find(type, count);
    return count;
}

ModulePeripheralFile& ModulePeripheralFile::instance() {
    if (ModulePeripheralFile* p = s_peripheralFile.load(std::memory_order_acquire)) {
        return *p;
    }
    // The defaults depend on the part type: get it before taking the lock again.
    const std::int32_t partType = ModuleInfoFile::instance().partType();
    return createOnce(s_peripheralFile, [partType] {
        return new ModulePeripheralFile(zeb::modulefile::pathOf("MOD_PERF.TXT"), partType);
    });
}

void ModulePeripheralFile::resetForTest() {
    delete s_peripheralFile.exchange(nullptr);
}

bool modulePeripheralDataDiskQuery() {
    return ModulePeripheralFile::instance().hasDataDisk();
}
