#pragma once

namespace zeb::network {

// Network controllers a unit can carry; the names are the texts by which the module
// hardware description names them.
enum EthernetInterfaceType {
    NoEthernetCard = 0,
    Eth3C905C_TX = 1,
    EthI82559ER = 2,
    EthR8139C = 3,
    EthI82562 = 4,
    EthI8254X = 5,
    EthI82575 = 6,
    EthR8168 = 7,
    EthLoopback = 8,
};
inline constexpr int kEthernetInterfaceTypeCount = 9;
inline constexpr const char* kEthernetInterfaceNames[kEthernetInterfaceTypeCount] = {
    "No ethernet card", "3C905C_TX", "I82559ER", "R8139C", "I82562", "I8254X", "I82575", "R8168", "Loopback"};

enum WLANInterfaceType {
    NoWLANCard = 0,
    WlanRalink_2501_USB = 1,
    WlanRalink_2870_USB = 2,
};
inline constexpr int kWLANInterfaceTypeCount = 3;
inline constexpr const char* kWLANInterfaceNames[kWLANInterfaceTypeCount] = {
    "No WLAN card", "Ralink_2501_USB", "Ralink_2870_USB"};

// The name of a type, or "" for a value outside the list.
inline const char* ethernetInterfaceName(int type) {
    return type >= 0 && type < kEthernetInterfaceTypeCount ? kEthernetInterfaceNames[type] : "";
}
inline const char* wlanInterfaceName(int type) {
    return type >= 0 && type < kWLANInterfaceTypeCount ? kWLANInterfaceNames[type] : "";
}

} // namespace zeb::network
