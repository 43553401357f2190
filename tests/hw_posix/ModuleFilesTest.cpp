#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Base/Hw/Posix/ModuleInfoFile.h"
#include "Base/Hw/Posix/ModulePeripheralFile.h"
#include "tests/support/TempFolder.h"

using namespace zeb::network;
using Lines = std::vector<std::string>;
using zeb::test::TempFolder;

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
} // namespace

TEST(ModuleInfoFile, PartTypeOnlyWithAValidCheckSum) {
    TempFolder dir;
    const std::string path = dir.file("MOD_INFO.TXT");
    struct Case {
        std::string partType;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"12", 12}, Case{"0x1A", 26}, Case{"010", 8}, Case{"abc", 0}}) {
        ASSERT_TRUE(zeb::modulefile::write(path, {"PartType: " + c.partType}));
        EXPECT_EQ(ModuleInfoFile(path).partType(), c.expected) << c.partType;
    }

    ASSERT_TRUE(zeb::modulefile::write(path, {"PartType: 12"}));
    std::string text = slurp(path);
    text[10] = '3'; // "PartType: 13"
    spit(path, text);
    EXPECT_EQ(ModuleInfoFile(path).partType(), 0);

    spit(path, "PartType: 12\r\n"); // no check sum line
    EXPECT_EQ(ModuleInfoFile(path).partType(), 0);
    EXPECT_EQ(ModuleInfoFile(dir.file("missing.txt")).partType(), 0);
}

TEST(ModuleInfoFile, LineEndsDoNotChangeTheCheckSum) {
    TempFolder dir;
    const std::string path = dir.file("MOD_INFO.TXT");
    const std::uint32_t sum = zeb::modulefile::checkSum({"PartType: 7\n"});
    char checkLine[64];
    std::snprintf(checkLine, sizeof checkLine, "CheckSum: %u", sum);
    spit(path, std::string("PartType: 7\n") + checkLine + "\n");
    EXPECT_EQ(ModuleInfoFile(path).partType(), 7);
    spit(path, std::string("PartType: 7\r\n") + checkLine + "\r\n");
    EXPECT_EQ(ModuleInfoFile(path).partType(), 7);
}

TEST(ModuleInfoFile, InstanceReadsTheMainFolderOnce) {
    TempFolder dir;
    zeb::modulefile::setFolder(dir.path());
    ModuleInfoFile::resetForTest();
    ModulePeripheralFile::resetForTest();
    ASSERT_TRUE(zeb::modulefile::write(dir.file("MOD_INFO.TXT"), {"PartType: 5"}));
    ASSERT_TRUE(zeb::modulefile::write(dir.file("MOD_PERF.TXT"), {"LAN: 1", "ETH-Controller: Unknown"}));
    EXPECT_EQ(ModuleInfoFile::instance().partType(), 5);
    EXPECT_EQ(ModulePeripheralFile::instance().ethernetCount(EthR8139C), 1);
    ASSERT_TRUE(zeb::modulefile::write(dir.file("MOD_INFO.TXT"), {"PartType: 9"}));
    EXPECT_EQ(ModuleInfoFile::instance().partType(), 5); // read once, never again
    ModuleInfoFile::resetForTest();
    ModulePeripheralFile::resetForTest();
    zeb::modulefile::setFolder("");
}

TEST(ModulePeripheralFile, ControllersAndDisks) {
    TempFolder dir;
    const std::string path = dir.file("MOD_PERF.TXT");
    struct Case {
        const char* name;
        Lines lines;
        std::int32_t partType;
        std::vector<std::pair<EthernetInterfaceType, long>> ethernet;
        std::vector<std::pair<WLANInterfaceType, long>> wlan;
    };
    const std::vector<Case> cases = {
        {"named controller adds loopback",
         {"LAN: 1", "ETH-Controller: R8168"},
         0,
         {{EthLoopback, 1}, {EthR8168, 1}},
         {}},
        {"unknown name on part type 5", {"LAN: 1", "ETH-Controller: Foo"}, 5, {{EthR8139C, 1}}, {}},
        {"unknown name on part type 22", {"LAN: 1", "ETH-Controller: Foo"}, 22, {{EthI82562, 1}}, {}},
        {"unknown name on part type 15", {"LAN: 1", "ETH-Controller: Foo"}, 15, {}, {}},
        {"two of a kind",
         {"LAN: 1", "LAN2: 1", "ETH-Controller: I8254X", "ETH2-Controller: I8254X"},
         0,
         {{EthI8254X, 2}, {EthLoopback, 1}},
         {}},
        {"second controller alone",
         {"LAN: 0", "LAN2: 1", "ETH2-Controller: I82575"},
         0,
         {{EthI82575, 1}},
         {}},
        {"no LAN", {"LAN: 0", "ETH-Controller: R8168"}, 5, {}, {}},
        {"wlan", {"WLAN: 1", "WLAN-Controller: Ralink_2870_USB"}, 0, {}, {{WlanRalink_2870_USB, 1}}},
        {"wlan unknown", {"WLAN: 1", "WLAN-Controller: Other"}, 0, {}, {}},
        {"names are case-sensitive", {"LAN: 1", "ETH-Controller: r8168"}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(zeb::modulefile::write(path, c.lines));
        ModulePeripheralFile f(path, c.partType);
        const auto& map = f.ethernetControllers();
        ASSERT_EQ(map.count(), static_cast<int>(c.ethernet.size())) << c.name;
        for (const auto& [type, count] : c.ethernet) {
            EXPECT_EQ(f.ethernetCount(type), count) << c.name << " type " << type;
        }
        ASSERT_EQ(f.wlanControllers().count(), static_cast<int>(c.wlan.size())) << c.name;
        for (const auto& [type, count] : c.wlan) {
            EXPECT_EQ(f.wlanCount(type), count) << c.name;
        }
    }
}

TEST(ModulePeripheralFile, DataDiskTextsAndWrongCheckSum) {
    TempFolder dir;
    const std::string path = dir.file("MOD_PERF.TXT");
    ASSERT_TRUE(zeb::modulefile::write(path, {"CPU-Card: PC104X", "DiskParts: 2", "Video-Type: LCD",
                                              "Screen-Resolution: 800x600", "CF-partnumber: 55-01",
                                              "Key-Interface-Type: KB2"}));
    {
        ModulePeripheralFile f(path, 0);
        EXPECT_TRUE(f.hasDataDisk());
        EXPECT_EQ(f.diskPartCount(), 2);
        EXPECT_EQ(f.cpuCard(), "PC104X");
        EXPECT_EQ(f.videoType(), "LCD");
        EXPECT_EQ(f.screenResolution(), "800X600");
        EXPECT_EQ(f.cfPartNumber(), "55-01");
        EXPECT_EQ(f.keyInterfaceType(), "KB2");
    }
    std::string text = slurp(path);
    text.replace(text.find("DiskParts: 2"), 12, "DiskParts: 3");
    spit(path, text);
    {
        ModulePeripheralFile f(path, 0);
        EXPECT_FALSE(f.hasDataDisk());
        EXPECT_EQ(f.diskPartCount(), 1);
        EXPECT_EQ(f.cpuCard(), "");
    }
    ASSERT_TRUE(zeb::modulefile::write(path, {"DiskParts: x"}));
    EXPECT_EQ(ModulePeripheralFile(path, 0).diskPartCount(), 1);
    EXPECT_FALSE(ModulePeripheralFile(dir.file("none"), 0).hasDataDisk());
}

TEST(ModulePeripheralFile, LongLinesAreReadInPieces) {
    TempFolder dir;
    const std::string path = dir.file("MOD_PERF.TXT");
    // A line longer than 99 characters counts as two; the key in its second piece is found.
    const std::string longLine = std::string(99 - 1, 'x') + " DiskParts: 4";
    ASSERT_TRUE(zeb::modulefile::write(path, {longLine}));
    EXPECT_EQ(ModulePeripheralFile(path, 0).diskPartCount(), 4);
}
