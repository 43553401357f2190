#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ModuleInfoFile.h"
#include "Base/Hw/Posix/ModulePeripheralFile.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/Network/NetworkInterfaceManagerImpl.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/TempFolder.h"

using namespace zeb::network;

TEST(MACAddress, TextAndLength) {
    zeb::test::AssertReportRecorder asserts;
    EXPECT_EQ(MACAddress({0x00, 0x1a, 0xFF, 0x0B, 0xc0, 0x01}).text(), "00:1A:FF:0B:C0:01");
    EXPECT_EQ(asserts.count(), 0);
    const MACAddress shortOne({1, 2, 3, 4, 5});
    EXPECT_EQ(shortOne.text(), "");
    EXPECT_TRUE(asserts.contains("Invalid lenght of MAC Address: 5"));
}

TEST(NetworkInterfaceFactory, TypesItMakes) {
    NetworkInterfaceFactory factory;
    for (int type = 0; type <= 9; ++type) {
        std::unique_ptr<EthernetInterface> made(factory.createEthernet(NetworkInterfaceRequest{0, type}));
        EXPECT_EQ(made != nullptr, type >= 1 && type <= 8) << type;
        if (made) {
            EXPECT_EQ(made->interfaceType(), type);
        }
    }
    for (int type = 0; type <= 3; ++type) {
        std::unique_ptr<WLANInterface> made(factory.createWlan(NetworkInterfaceRequest{0, type}));
        EXPECT_EQ(made != nullptr, type == 1 || type == 2) << type;
    }
}

TEST(NetworkInterface, MissingDriverThrows) {
    try {
        EthernetInterface broken(nullptr);
        ADD_FAILURE();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_NE(std::string(e.what()).find("EthernetInterface::m_pDeviceDriver"), std::string::npos);
    }
    EXPECT_THROW(EthernetInterfaceStatistics(nullptr), zeb::assert::AssertNotNullFailure);
}

TEST(NetworkInterface, LoopbackReportsTheMachineAndRefusesChanges) {
    EthernetInterface loopback(new DDEthernetInterface(EthLoopback, 0));
    if (loopback.systemName().empty()) {
        GTEST_SKIP() << "the machine reports no loop-back interface";
    }
    IpConfiguration config;
    loopback.ipConfiguration(config);
    EXPECT_EQ(std::string(config.address.text().text()), "127.0.0.1");
    EXPECT_EQ(std::string(config.subnetMask.text().text()), "255.0.0.0");
    EXPECT_EQ(loopback.macAddress().text(), "00:00:00:00:00:00");
    EXPECT_EQ(loopback.furtherValue(), -1);

    IpConfiguration wanted;
    wanted.address = IpAddressValue(0x0A000001u);
    wanted.subnetMask = IpAddressValue(0xFFFFFF00u);
    wanted.gateway = IpAddressValue(0x0A0000FEu);
    EXPECT_FALSE(loopback.setIpConfiguration(wanted));
    IpConfiguration after;
    loopback.ipConfiguration(after);
    EXPECT_EQ(after.address.address(), 0x7F000001u);

    EthernetStatisticsRecord record;
    record.counters[2] = 99;
    loopback.statistics().get(record);
    for (int c : record.counters) {
        EXPECT_EQ(c, 0);
    }
}

TEST(NetworkInterface, WlanSettingsStayWithTheDriver) {
    WLANInterface wlan(new DDWLANInterface(WlanRalink_2501_USB, 5));
    WlanSettings settings;
    settings.networkName = "site-net";
    settings.values[0] = 6;
    settings.key = "k";
    wlan.setWlanSettings(settings);
    WlanSettings back;
    wlan.wlanSettings(back);
    EXPECT_EQ(back.networkName, "site-net");
    EXPECT_EQ(back.values[0], 6);
    EXPECT_EQ(back.values[1], -1);
    EXPECT_EQ(back.lastValue, -1);
    IpConfiguration config;
    EXPECT_FALSE(wlan.setIpConfiguration(config));
}

TEST(NetworkInterfaceManager, InterfacesFromTheHardwareDescription) {
    zeb::test::TempFolder dir;
    ASSERT_TRUE(zeb::modulefile::write(dir.file("MOD_INFO.TXT"), {"PartType: 15"}));
    ASSERT_TRUE(
        zeb::modulefile::write(dir.file("MOD_PERF.TXT"), {"LAN: 1", "ETH-Controller: R8168", "WLAN: 1",
                                                          "WLAN-Controller: Ralink_2870_USB"}));
    zeb::modulefile::setFolder(dir.path());
    ModuleInfoFile::resetForTest();
    ModulePeripheralFile::resetForTest();

    NetworkInterfaceManagerImpl manager(std::make_unique<NetworkInterfaceFactory>());
    manager.addDescribedInterfaces();
    manager.addEthernet(NetworkInterfaceRequest{0, NoEthernetCard}); // makes nothing
    std::vector<EthernetInterface*> ethernet;
    manager.ethernetInterfaces(ethernet);
    ASSERT_EQ(ethernet.size(), 2u);
    EXPECT_EQ(ethernet[0]->interfaceType(), EthR8168);
    EXPECT_EQ(ethernet[1]->interfaceType(), EthLoopback);
    EXPECT_EQ(ethernet[0]->index(), 0);
    EXPECT_EQ(ethernet[1]->index(), 0);
    std::vector<INetworkInterface*> all;
    manager.allInterfaces(all);
    EXPECT_EQ(all.size(), 3u);
    EthernetInterface* found = nullptr;
    EXPECT_TRUE(manager.findEthernet(0, found));
    EXPECT_EQ(found, ethernet[0]);
    EXPECT_FALSE(manager.findEthernet(1, found));
    WLANInterface* wlan = nullptr;
    EXPECT_TRUE(manager.findWlan(0, wlan));
    EXPECT_EQ(wlan->interfaceType(), WlanRalink_2870_USB);

    ModuleInfoFile::resetForTest();
    ModulePeripheralFile::resetForTest();
    zeb::modulefile::setFolder("");
}
