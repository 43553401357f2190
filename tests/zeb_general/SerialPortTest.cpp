#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <poll.h>
#include <termios.h>
#include <vector>

#include "Base/Hw/Posix/DDSCom.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/DDSComGeneral.h"
#include "Base/ZEBGeneral/Source/DDScomFactory.h"
#include "Base/ZEBGeneral/Source/IAsynchIO.h"
#include "Base/ZEBGeneral/Source/ISCom.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/PseudoTerminal.h"

using zeb::test::AssertReportRecorder;
using zeb::test::PseudoTerminal;

namespace {
class SerialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zeb::test::ensureOsShell(); }
    void TearDown() override {
        ISCom::resetForTest();
        for (int i = 0; i <= 20; ++i) {
            setSerialDevicePath(i, "");
        }
    }
    AssertReportRecorder asserts;
};

// Waits until the port's buffer holds `count` bytes.
bool waitForBytes(SCom& scom, int count, int ms = 2000) {
    scom.setNotifyThreshold(count);
    return scom.waitSignal(ms);
}

const char* kMissing = "/nonexistent-serial-device";
} // namespace

TEST_F(SerialTest, LineParametersReachTheTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    setSerialDevicePath(0, pty.slavePath());
    DDSCom port(0, 19200, 0, 1, 8);
    ASSERT_TRUE(port.isAvailable());

    struct Case {
        long baud;
        int parity;
        int stopBits;
        int dataBits;
        speed_t speed;
        tcflag_t parityFlags;
        bool twoStops;
        tcflag_t size;
    };
    const Case cases[] = {
        {19200, 0, 1, 8, B19200, 0, false, CS8},
        {9600, 3, 2, 7, B9600, PARENB | PARODD | CMSPAR, true, CS7},
        {115200, 1, 0, 8, B115200, PARENB | PARODD, false, CS8},
        {4800, 2, 1, 6, B4800, PARENB, false, CS6},
        {2400, 4, 2, 5, B2400, PARENB | CMSPAR, true, CS5},
        {38400, 9, 7, 8, B38400, 0, false, CS8}, // unknown kinds: no parity, one stop bit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port.setLineParameters(c.baud, c.parity, c.stopBits, c.dataBits, 0), 0);
        termios tio{};
        ASSERT_EQ(tcgetattr(port.fileDescriptor(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR), c.parityFlags & (PARODD | CMSPAR)) << c.baud;
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops) << c.baud;
        // The pseudo-terminal forces 8 data bits without parity; the request carries them.
        const termios& asked = port.requestedSettings();
        EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags) << c.baud;
        EXPECT_EQ(asked.c_cflag & CSIZE, c.size) << c.baud;
        EXPECT_EQ((asked.c_cflag & CSTOPB) != 0, c.twoStops) << c.baud;
    }
    EXPECT_EQ(asserts.count(), 0);

    // A rate termios cannot express is reported and the rate stays.
    port.setLineParameters(12345, 0, 1, 8, 0);
    termios tio{};
    tcgetattr(port.fileDescriptor(), &tio);
    EXPECT_EQ(cfgetospeed(&tio), B38400);
    EXPECT_EQ(asserts.count(), 1);
}

TEST_F(SerialTest, TransfersThroughThePseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    setSerialDevicePath(1, pty.slavePath());
    DDSCom port(1, 9600, 0, 1, 8);
    ASSERT_TRUE(port.isAvailable());

    const unsigned char out[] = {'p', 'i', 'n', 'g', 0x00, 0xFF};
    EXPECT_EQ(port.write(out, 6, 100), 6);
    EXPECT_EQ(pty.receive(6, 2000), std::string("ping\0\xFF", 6));
    EXPECT_EQ(port.writeNoWait(out, 4), 4);
    EXPECT_EQ(pty.receive(4, 2000), "ping");

    unsigned char in[16] = {};
    EXPECT_EQ(port.read(in, sizeof in, 0), 0); // nothing there: no wait, no error
    ASSERT_TRUE(pty.send("Z"));
    EXPECT_EQ(port.readByte(), 'Z');
    EXPECT_EQ(port.read(in, 0, 0), 0);
}

TEST_F(SerialTest, WriteGivesZeroAfterTheTimeOutWhenNothingIsTaken) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    setSerialDevicePath(2, pty.slavePath());
    DDSCom port(2, 9600, 0, 1, 8);
    ASSERT_TRUE(port.isAvailable());
    // Nobody reads the master side: fill the line until it takes nothing more.
    std::vector<unsigned char> block(4096, 'x');
    // The terminal moves written bytes on to the other side in the background; fill until
    // it has stayed full for a while.
    for (int guard = 0; guard < 10000; ++guard) {
        while (port.writeNoWait(block.data(), static_cast<int>(block.size())) > 0) {
        }
        pollfd p{port.fileDescriptor(), POLLOUT, 0};
        if (::poll(&p, 1, 200) == 0) {
            break;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.write(block.data(), 16, 100), 0);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(elapsed, 95);
    EXPECT_LT(elapsed, 2000);
}

TEST_F(SerialTest, MissingDeviceAnswersAsNotAvailable) {
    setSerialDevicePath(4, kMissing);
    DDSCom port(4, 9600, 0, 1, 8);
    EXPECT_FALSE(port.isAvailable());
    unsigned char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.write(b, 4, 10), -1);
    EXPECT_EQ(port.writeNoWait(b, 4), 0);
    EXPECT_EQ(port.read(b, 4, 10), -1);
    EXPECT_LT(port.setControlLine1(true), 0);
    EXPECT_FALSE(port.statusLine1());
    EXPECT_EQ(asserts.count(), 1);
    port.close();
    EXPECT_EQ(port.readByte(), -1); // a closed port lets its reader go
}

TEST(SerialDevicePath, DefaultEnvironmentAndOverride) {
    EXPECT_EQ(serialDevicePath(7), "/dev/ttyS7");
    setenv("ZEB_COM9", "/tmp/from-env", 1);
    EXPECT_EQ(serialDevicePath(8), "/tmp/from-env");
    setSerialDevicePath(8, "/tmp/from-setter");
    EXPECT_EQ(serialDevicePath(8), "/tmp/from-setter");
    setSerialDevicePath(8, "");
    unsetenv("ZEB_COM9");
    EXPECT_EQ(serialDevicePath(8), "/dev/ttyS8");
}

TEST_F(SerialTest, FactoryChecksPortNumbers) {
    for (int i = 0; i <= 16; ++i) {
        setSerialDevicePath(i, kMissing);
    }
    DDScomFactory& f = DDScomFactory::instance();
    EXPECT_THROW(f.createPort(17, 9600, 0, 1, 8), zeb::assert::AssertIndexWithinBoundsFailure<long>);
    EXPECT_THROW(f.createPort(-1, 9600, 0, 1, 8), zeb::assert::AssertIndexWithinBoundsFailure<long>);
    EXPECT_THROW(f.createGeneralPort(16), zeb::assert::AssertGreaterFailure<long>);
    IDDSCom* three = f.createPort(3, 9600, 0, 1, 8);
    EXPECT_THROW(f.createPort(3, 9600, 0, 1, 8), zeb::assert::AssertTrueFailure);
    EXPECT_EQ(f.port(3), three);
    IDDSCom* twenty = f.createGeneralPort(20);
    EXPECT_THROW(f.createGeneralPort(20), zeb::assert::AssertTrueFailure);
    EXPECT_EQ(f.port(20), twenty);
    EXPECT_NE(dynamic_cast<DDSComGeneral*>(twenty), nullptr);
    try {
        f.port(5);
        ADD_FAILURE() << "no port 5 was created";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_NE(std::string(e.what()).find("'port' must not be null"), std::string::npos) << e.what();
    }
}

namespace {
class FakeStream : public IAsynchIO {
public:
    int read(unsigned char* buffer, int count, int timeoutMs) override {
        calls.push_back("read" + std::to_string(count) + "/" + std::to_string(timeoutMs));
        if (count > 0) {
            buffer[0] = 'r';
        }
        return 1;
    }
    int readBlocking(unsigned char* buffer, int count) override {
        calls.push_back("readBlocking" + std::to_string(count));
        buffer[0] = 'b';
        return 1;
    }
    int readAvailable(unsigned char*, int count) override {
        calls.push_back("readAvailable" + std::to_string(count));
        return 0;
    }
    int write(const unsigned char*, int length) override {
        calls.push_back("write" + std::to_string(length));
        return length;
    }
    int writeTimed(const unsigned char*, int length, int timeoutMs) override {
        calls.push_back("writeTimed" + std::to_string(length) + "/" + std::to_string(timeoutMs));
        return length;
    }
    std::vector<std::string> calls;
};
} // namespace

TEST_F(SerialTest, ForwardingPortUsesTheAttachedStream) {
    DDSComGeneral port;
    unsigned char buffer[8] = {};
    // Without a stream every transfer is reported.
    EXPECT_EQ(port.write(buffer, 3, 50), -1);
    EXPECT_EQ(port.writeNoWait(buffer, 3), 0);
    EXPECT_EQ(port.readByte(), 0);
    EXPECT_EQ(port.read(buffer, 3, 50), -1);
    port.readAndDiscard(buffer, 3);
    EXPECT_EQ(asserts.count(), 5);

    FakeStream stream;
    port.attach(&stream);
    EXPECT_EQ(port.write(buffer, 3, 50), 3);
    EXPECT_EQ(port.writeNoWait(buffer, 2), 2);
    EXPECT_EQ(port.readByte(), 'b');
    EXPECT_EQ(port.read(buffer, 4, 30), 1);
    port.readAndDiscard(buffer, 5);
    EXPECT_EQ(stream.calls, (std::vector<std::string>{"writeTimed3/50", "write2", "readBlocking1", "read4/30",
                                                      "readAvailable5"}));
    EXPECT_FALSE(port.statusLine1());
    EXPECT_EQ(asserts.count(), 5);
}

TEST_F(SerialTest, ReceiveTaskBuffersWhatArrives) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    setSerialDevicePath(2, pty.slavePath());
    ASSERT_TRUE(ISCom::open(3, 64, 19200, 0, 1, 8));
    SCom* scom = ISCom::find(3);
    ASSERT_NE(scom, nullptr);
    EXPECT_NE(scom->processIndex(), 0u);
    EXPECT_STREQ(oshProcessName(static_cast<int>(scom->processIndex())), "SCom3");
    zeb::test::startCreatedThreads();

    ASSERT_TRUE(pty.send(std::string("hello\r\n\x03", 8)));
    ASSERT_TRUE(waitForBytes(*scom, 8));
    char text[32];
    EXPECT_EQ(ISCom::read(3, text, 4), 3); // size - 1 bytes, terminated
    EXPECT_STREQ(text, "hel");
    EXPECT_EQ(ISCom::read(3, text, sizeof text), 5);
    EXPECT_EQ(std::string(text, 5), "lo\r\n\x03");
    EXPECT_EQ(ISCom::read(3, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    // Writing goes out on the same device.
    EXPECT_EQ(ISCom::write(3, reinterpret_cast<const unsigned char*>("ok"), 2), 2);
    EXPECT_EQ(pty.receive(2, 2000), "ok");

    // Settings are forwarded to the device.
    ISCom::configure(3, 9600, 2, 2, 7, 0);
    auto* device = dynamic_cast<DDSCom*>(scom->device());
    ASSERT_NE(device, nullptr);
    termios tio{};
    ASSERT_EQ(tcgetattr(device->fileDescriptor(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(device->requestedSettings().c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(asserts.count(), 0);
}

TEST_F(SerialTest, ReadWithoutRoomTouchesNothing) {
    SCom scom(1, 10, 9600, nullptr);
    for (unsigned char c : std::string("abc")) {
        scom.store(c);
    }
    char guard[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(scom.read(guard + 2, 0), 0);
    EXPECT_EQ(scom.read(guard + 2, -5), 0);
    EXPECT_EQ(std::string(guard, 4), "xxxx");
    EXPECT_EQ(scom.count(), 3);
    EXPECT_EQ(scom.read(guard + 2, 1), 0);
    EXPECT_EQ(guard[2], '\0');
    EXPECT_EQ(scom.count(), 3);
}

TEST_F(SerialTest, FullBufferDropsLaterBytes) {
    SCom scom(1, 10, 9600, nullptr);
    for (int i = 0; i < 11; ++i) {
        scom.store(static_cast<unsigned char>('0' + i));
    }
    EXPECT_EQ(scom.count(), 10);
    char text[32];
    EXPECT_EQ(scom.read(text, sizeof text), 10);
    EXPECT_STREQ(text, "0123456789");
    // The ring keeps working after wrapping.
    for (int round = 0; round < 3; ++round) {
        for (char c : std::string("abcdefg")) {
            scom.store(static_cast<unsigned char>(c));
        }
        EXPECT_EQ(scom.read(text, sizeof text), 7);
        EXPECT_STREQ(text, "abcdefg");
    }
}

TEST_F(SerialTest, OpeningTwiceKeepsTheFirstPort) {
    setSerialDevicePath(2, kMissing);
    ASSERT_TRUE(ISCom::open(3, 16, 9600));
    zeb::test::startCreatedThreads();
    SCom* first = ISCom::find(3);
    EXPECT_FALSE(ISCom::open(3, 32, 19200));
    EXPECT_EQ(ISCom::find(3), first);
    EXPECT_TRUE(asserts.contains("(3)"));

    asserts.clear();
    char text[8];
    EXPECT_EQ(ISCom::read(9, text, sizeof text), 0);
    EXPECT_TRUE(asserts.contains("(9)"));
    ISCom::configure(9, 9600, 0, 1, 8, 0);
    EXPECT_EQ(asserts.count(), 2);
}
