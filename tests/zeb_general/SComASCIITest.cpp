#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Hw/Posix/DDSCom.h"
#include "Base/ZEBGeneral/Source/ISCom.h"
#include "Base/ZEBGeneral/Source/SComASCII.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/PseudoTerminal.h"

using zeb::test::AssertReportRecorder;
using zeb::test::PseudoTerminal;

namespace {
class RecordCollector : public SComASCII {
public:
    RecordCollector(long port, int bufferSize, char terminator, bool withControl)
        : SComASCII(port, bufferSize, 9600, 0, 1, 8, terminator, withControl, 0, 0) {}
    ~RecordCollector() override { stop(); }

    void handleRecord(char* record) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.emplace_back(record);
        }
        m_cv.notify_all();
    }
    // The records handed out so far, once there are `count` of them (or after 3 s).
    std::vector<std::string> records(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(3), [&] { return m_records.size() >= count; });
        return m_records;
    }
    std::string buffered() {
        std::lock_guard<std::mutex> lock(recordMutex());
        return receiveBuffer();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_records;
};

class SComASCIITest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zeb::test::ensureOsShell(); }
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        setSerialDevicePath(4, pty.slavePath());
    }
    void TearDown() override {
        ISCom::resetForTest();
        setSerialDevicePath(4, "");
    }
    // Waits (bounded) until the collector's receive buffer shows `text`.
    static bool waitBuffered(RecordCollector& c, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            if (c.buffered() == text) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    AssertReportRecorder asserts;
    PseudoTerminal pty;
};
} // namespace

TEST_F(SComASCIITest, LineFeedEndsARecordAndTheRestStaysBuffered) {
    RecordCollector reader(5, 64, '\n', false);
    EXPECT_STREQ(reader.terminators(), "\n");
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(pty.send("AB\nCD"));
    EXPECT_EQ(reader.records(1), (std::vector<std::string>{"AB\n"}));
    EXPECT_TRUE(waitBuffered(reader, "CD"));
    // Control characters are plain data without the option.
    ASSERT_TRUE(pty.send("\x03"
                         "E\n"));
    EXPECT_EQ(reader.records(2), (std::vector<std::string>{"AB\n", "CD\x03"
                                                                   "E\n"}));
    EXPECT_EQ(asserts.count(), 0);
}

TEST_F(SComASCIITest, ControlCharactersEndRecordsWhenAsked) {
    RecordCollector reader(5, 64, '\r', true);
    EXPECT_EQ(std::string(reader.terminators()), std::string("\x01\x02\x03\x04\x05\x06\x10\x15\x16\x17\r"));
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(pty.send("X\x03Y\rZ\x17"));
    EXPECT_EQ(reader.records(3), (std::vector<std::string>{"X\x03", "Y\r", "Z\x17"}));
    // Replies go out on the same port.
    EXPECT_EQ(reader.write(reinterpret_cast<const unsigned char*>("$OK\r"), 4), 4);
    EXPECT_EQ(pty.receive(4, 2000), "$OK\r");
}

TEST_F(SComASCIITest, FullBufferWithoutTerminatorIsHandedOut) {
    RecordCollector reader(5, 8, '\n', false);
    zeb::test::startCreatedThreads();
    ASSERT_TRUE(pty.send("ABCDEFGHIJ\n"));
    // Seven bytes fill the buffer (one stays for the terminating zero).
    EXPECT_EQ(reader.records(2), (std::vector<std::string>{"ABCDEFG", "HIJ\n"}));
    EXPECT_EQ(asserts.count(), 1);
}

TEST_F(SComASCIITest, BufferSizeDefaultsAndHexHelpers) {
    RecordCollector reader(5, 0, '\n', false);
    EXPECT_EQ(reader.bufferSize(), 100);
    EXPECT_STREQ(oshProcessName(static_cast<int>(reader.processIndex())), "SComASCII");
    zeb::test::startCreatedThreads();

    char out[8] = {};
    EXPECT_EQ(SComASCII::toHex16(0xA1B2, out), out + 4);
    EXPECT_EQ(std::string(out, 4), "A1B2");
    EXPECT_EQ(SComASCII::toHex8(0x0F, out), out + 2);
    EXPECT_EQ(std::string(out, 2), "0F");

    struct Case {
        const char* text;
        unsigned hex8;
    };
    for (const Case& c :
         {Case{"1f", 0x1F}, Case{"G1", 0x01}, Case{"FF", 0xFF}, Case{"a", 0xA0}, Case{"", 0}}) {
        EXPECT_EQ(SComASCII::fromHex8(c.text), c.hex8) << c.text;
    }
    EXPECT_EQ(SComASCII::fromHex16("beEF"), 0xBEEFu);
    EXPECT_EQ(SComASCII::fromHex32("DEADbeef"), 0xDEADBEEFu);
    EXPECT_EQ(SComASCII::fromHex32("0000001x"), 0x10u);
}
