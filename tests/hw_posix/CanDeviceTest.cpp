#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Hw/Posix/DDCanDevice.h"
#include "Base/Hw/Posix/DrumlinBinding.h"
#include "Base/Hw/Posix/PcCommandLine.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "tests/support/OsShellForTests.h"

namespace {

std::string uniqueNet(const char* tag) {
    static int counter = 0;
    return "h9dev-" + std::to_string(getpid()) + "-" + tag + "-" + std::to_string(++counter);
}

DDCanFrame frameOf(std::uint32_t id, std::vector<std::uint8_t> bytes) {
    DDCanFrame f;
    f.identifier = id;
    f.length = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(f.data, bytes.data(), bytes.size());
    return f;
}

int printToStderr(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(stderr, format, args);
    va_end(args);
    return n;
}

} // namespace

TEST(PcCommandLineTest, ReadsNodeArgumentAndKeyedValues) {
    struct Case {
        const char* line;
        int node;
        int cannet;
        int port;
    };
    const std::vector<Case> cases = {
        {"kestrum 3 -cannet 2", 3, 2, 0},
        {"kestrum", 0, 0, 0},
        {"kestrum -cannet 2", 0, 2, 0},
        {"kestrum 19 -cannet:0x3", 19, 3, 0},
        {"kestrum 12 -cannet 010", 12, 8, 0},
        {"kestrum 1 -cannet two", 1, 0, 0},
        {"kestrum 1 -cannet", 1, 0, 0},
        // "-port" is written with "=": it is one token here and is read by the network layer.
        {"kestrum 2 -port=19100 -cannet 1", 2, 1, 0},
        {"kestrum 2 -port 19100", 2, 0, 19100},
        {"kestrum 70000", static_cast<std::int16_t>(70000), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(pcNodeArgumentOf(c.line), c.node);
        EXPECT_EQ(commandLineValueOf(c.line, "-cannet"), c.cannet);
        EXPECT_EQ(commandLineValueOf(c.line, "-port"), c.port);
    }
}

TEST(PcCommandLineTest, NodeArgumentIsReadOnceAndItsLowBitsGiveTheInstance) {
    pcSetCommandLineForTest("lanterna 13 -cannet 1");
    EXPECT_EQ(pcNodeArgument(), 13);
    EXPECT_EQ(pcNodeArgumentLowBits(), 13);
    EXPECT_EQ(commandLineValue("-cannet"), 1);
    pcSetCommandLineForTest("lanterna 29");
    EXPECT_EQ(pcNodeArgumentLowBits(), 13);
    pcSetCommandLineForTest(nullptr);
    // The test program itself is started without a number after its name.
    EXPECT_EQ(pcCommandLine().find("test_hw_posix") != std::string::npos, true);
}

TEST(DrumlinBindingTest, BitRateTwoFiftyTravelsAsItsCode) {
    EXPECT_EQ(drumlinBitRateCode(250), 0x2503);
    EXPECT_EQ(drumlinBitRateCode(125), 125);
    EXPECT_EQ(drumlinBitRateCode(50), 50);
    EXPECT_EQ(drumlinBitRateCode(500), 500);
}

TEST(DDCanDeviceTest, BitRateFollowsTheFirstConfigurationByte) {
    zeb::test::ensureOsShell();
    const std::uint32_t fast = 0x03040901u; // first byte 1
    const std::uint32_t slow = 0x03040900u;
    DDCanDevice a(uniqueNet("rate").c_str(), 0, "", &fast, false);
    DDCanDevice b(uniqueNet("rate").c_str(), 1, "", &slow, false);
    ASSERT_NE(a.clientData(), nullptr);
    ASSERT_NE(b.clientData(), nullptr);
    EXPECT_EQ(a.clientData()->bitRateCode, 0x2503);
    EXPECT_EQ(a.clientData()->bitRateKbit, 250);
    EXPECT_EQ(b.clientData()->bitRateCode, 125);
    EXPECT_EQ(a.clientData()->a, 255);
    EXPECT_EQ(a.clientData()->b, 255);
    a.disconnect();
    b.disconnect();
}

TEST(DDCanDeviceTest, FramesReachTheOtherNodeAndInjectedOnesTheOwn) {
    zeb::test::ensureOsShell();
    const std::string net = uniqueNet("pair");
    DDCanDevice a(net.c_str(), 0, "", nullptr, false);
    DDCanDevice b(net.c_str(), 0, "", nullptr, false);
    EXPECT_NE(a.netHandle(), DDCanDevice::kNotConnected);
    EXPECT_STREQ(a.mailbox().mailbox->name(), "DDCanMbx0");
    EXPECT_EQ(a.send(frameOf(389, {0x11, 0x22})), 0);
    DDCanFrame got;
    ASSERT_TRUE(b.receiveTimeout(got, 5000));
    EXPECT_EQ(got.identifier, 389u);
    EXPECT_EQ(got.length, 2);
    EXPECT_EQ(got.data[0], 0x11);
    EXPECT_EQ(got.data[2], 0);
    // The bus does not echo: only an injected frame comes back to the sender.
    a.inject(frameOf(7, {1}));
    ASSERT_TRUE(a.receiveTimeout(got, 5000));
    EXPECT_EQ(got.identifier, 7u);
    EXPECT_FALSE(a.receiveTimeout(got, 50));
    a.disconnect();
    b.disconnect();
}

TEST(DDCanDeviceDeathTest, MissingLibraryEndsTheNodeWithTheMessageAndAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zeb::setConsolePrintFunction(&printToStderr);
            zeb::test::ensureOsShell();
            drumlinSetLibraryName("libdrumlin-absent.so");
            const std::int32_t result = drumlinConnect("MAIN/0");
            if ((static_cast<std::uint32_t>(result) & 0xFFFFu) != 0xFFFFu || drumlinLibraryLoaded()) {
                std::fprintf(stderr, "connect gave %x\n", static_cast<unsigned>(result));
                std::_Exit(7);
            }
            DDCanDevice device("MAIN/0", 0, "", nullptr, false);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(DDCanDevice::kExitCode), "Unable to connect to net = MAIN/0\n");
}
