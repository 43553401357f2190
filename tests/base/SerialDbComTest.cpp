#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Base/Base/Source/SerialDbCom.h"
#include "Base/Hw/Posix/DDSCom.h"
#include "Base/ZEBBasic/Source/Crc16.h"
#include "Base/ZEBGeneral/Source/ISCom.h"
#include "tests/base/FakeDbItemAccess.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/PseudoTerminal.h"

using zeb::test::FakeDbItemAccess;
using zeb::test::PseudoTerminal;

namespace {
constexpr long kPort = 6; // device index 5

// CRC-16/XMODEM computed bit by bit, independent of the code under test.
unsigned xmodem(const std::string& data) {
    unsigned crc = 0;
    for (unsigned char byte : data) {
        crc ^= static_cast<unsigned>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? ((crc << 1) ^ 0x1021) : (crc << 1);
            crc &= 0xFFFF;
        }
    }
    return crc;
}

// "<text>*CCCC\r\n"
std::string seal(const std::string& text) {
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", xmodem(text + "*"));
    return text + "*" + crc + "\r\n";
}

const std::string kAck = seal("$00,06");
const std::string kNak = seal("$00,15");

// A type-01 record: operation and unit, id, element, kind, and for writes the value.
std::string byId(int operation, int unit, int id, int element, char kind, const char* value = nullptr) {
    char head[32];
    std::snprintf(head, sizeof head, "$01,%X%X%04X%02X%02X", operation, unit, id & 0xFFFF, element, kind);
    std::string text = head;
    if (value != nullptr) {
        text += ",";
        text += value;
    }
    return seal(text);
}

class SerialDbComTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zeb::test::ensureOsShell(); }
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        setSerialDevicePath(static_cast<int>(kPort - 1), pty.slavePath());
        db.define(32384, IDbItemAccess::kLong, "DBI_LINK_LONG");
        db.define(32385, IDbItemAccess::kFloat, "DBI_LINK_FLOAT");
        db.define(32386, IDbItemAccess::kBool, "DBI_LINK_BOOL");
        db.define(32387, IDbItemAccess::kString, "DBI_LINK_TEXT", std::string("hello"));
        db.define(32300, IDbItemAccess::kLong, "DBI_OUTSIDE");
        db.define(-1, IDbItemAccess::kLong, "DBI_MINUS_ONE");
        link = std::make_unique<SerialDbCom>(kPort, 2000, 19200, 0, 1, 8, false, &db);
        link->setIdRange(32384, 32401);
        // Every reader thread is let through the start gate while its object lives.
        zeb::test::startCreatedThreads();
    }
    void TearDown() override {
        link.reset();
        ISCom::resetForTest();
        setSerialDevicePath(static_cast<int>(kPort - 1), "");
    }
    // Sends a record over the line and returns the reply that comes back.
    std::string exchange(const std::string& record, std::size_t replyLength) {
        EXPECT_TRUE(pty.send(record));
        return pty.receive(replyLength, 3000);
    }

    PseudoTerminal pty;
    FakeDbItemAccess db;
    std::unique_ptr<SerialDbCom> link;
};
} // namespace

TEST(SerialDbComCrcTest, CheckValueAndAcknowledgements) {
    EXPECT_EQ(crc16("123456789", 9), 0x31C3);
    EXPECT_EQ(xmodem("123456789"), 0x31C3u);
    EXPECT_EQ(SerialDbCom::positiveAcknowledgement(), kAck);
    EXPECT_EQ(SerialDbCom::negativeAcknowledgement(), kNak);
}

TEST_F(SerialDbComTest, WritesAndReadsOverTheLine) {
    // A plain text line gets no reply: the first reply on the line is the one to the write.
    ASSERT_TRUE(pty.send("just some text\r\n"));
    EXPECT_EQ(exchange(byId(0, 0, 32384, 0, 'l', "FFFFFFFE"), kAck.size()), kAck);
    EXPECT_EQ(db.value<std::int32_t>(32384), -2);
    ASSERT_EQ(db.writes().size(), 1u);
    EXPECT_EQ(db.writes()[0].unit, 0);

    const std::string read = byId(1, 0, 32384, 0, 'l');
    const std::string expected = seal(read.substr(0, read.find('*')) + ",FFFFFFFE");
    EXPECT_EQ(exchange(read, expected.size()), expected);

    // Hexadecimal digits are read in either case; the CRC covers the text as sent.
    EXPECT_EQ(exchange(seal("$01,0a7e80006c,0000000a"), kAck.size()), kAck);
    EXPECT_EQ(db.value<std::int32_t>(32384), 10);
}

TEST_F(SerialDbComTest, ValueKinds) {
    struct Case {
        std::string request;
        std::string reply;
    } cases[] = {
        {byId(0, 0, 32385, 0, 'f', "1.5"), kAck},
        {byId(1, 0, 32385, 0, 'f'), seal(byId(1, 0, 32385, 0, 'f').substr(0, 14) + ",1.500000e+000")},
        {byId(0, 0, 32386, 0, 'b', "3"), kAck},
        {byId(1, 0, 32386, 0, 'b'), seal(byId(1, 0, 32386, 0, 'b').substr(0, 14) + ",1")},
        {byId(0, 0, 32386, 0, 'b', "0"), kAck},
        {byId(1, 0, 32386, 0, 'b'), seal(byId(1, 0, 32386, 0, 'b').substr(0, 14) + ",0")},
        {byId(1, 0, 32387, 0, 'n'), seal(byId(1, 0, 32387, 0, 'n').substr(0, 14) + ",05hello")},
        {byId(0, 0, 32387, 0, 'n', "03abc"), kAck},
        // A text that announces more than follows, or more than 100 characters, is refused.
        {byId(0, 0, 32387, 0, 'n', "05ab"), kNak},
        {byId(0, 0, 32387, 0, 'n', ("65" + std::string(101, 'z')).c_str()), kNak},
        // A long value of fewer than 8 digits.
        {byId(0, 0, 32384, 0, 'l', "0A"), kNak},
        // Unknown operation or kind.
        {byId(2, 0, 32384, 0, 'l'), kNak},
        {byId(1, 0, 32384, 0, 'x'), kNak},
        // Reading with the wrong kind is a read failure: type 01 answered as 02.
        {byId(1, 0, 32384, 0, 'f'), seal("$02" + byId(1, 0, 32384, 0, 'f').substr(3, 11))},
        // By name: a read finds the item, an unknown name is a read failure (type 04).
        {seal("$03,10006C,DBI_LINK_LONG"), seal("$03,10006C,DBI_LINK_LONG,0000000A")},
        {seal("$03,10006C,DBI_NOT_THERE"), seal("$04,10006C,DBI_NOT_THERE")},
        // Unknown record type, bad CRC, short line, missing "*".
        {seal("$05,10006C"), kNak},
        {"$01,107E80006C*0000\r\n", kNak},
        {"$0*AB\r\n", kNak},
        {"$01,107E80006C\r\n", kNak},
    };
    db.set(32384, 0, std::int32_t{10});
    for (const auto& c : cases) {
        EXPECT_EQ(link->replyTo(c.request.c_str()), c.reply) << c.request;
    }
    EXPECT_EQ(db.value<std::string>(32387), "abc");
    EXPECT_EQ(link->replyTo("no dollar\r\n"), "");
}

TEST_F(SerialDbComTest, IdRangeLimitsWritesAndReads) {
    EXPECT_EQ(exchange(byId(0, 0, 32300, 0, 'l', "00000001"), kNak.size()), kNak);
    EXPECT_EQ(exchange(byId(1, 0, 32300, 0, 'l'), kNak.size()), kNak);
    EXPECT_EQ(link->replyTo(seal("$03,10006C,DBI_OUTSIDE").c_str()), kNak);
    EXPECT_TRUE(db.writes().empty());

    // The default range lets through item -1 only.
    link->setIdRange(-1, -1);
    EXPECT_EQ(link->replyTo(byId(0, 0, 32384, 0, 'l', "00000001").c_str()), kNak);
    EXPECT_EQ(link->replyTo(byId(1, 0, 32384, 0, 'l').c_str()), kNak);
    EXPECT_EQ(link->replyTo(byId(0, 0, -1, 0, 'l', "00000007").c_str()), kAck);
    const std::string read = byId(1, 0, -1, 0, 'l');
    EXPECT_EQ(link->replyTo(read.c_str()), seal(read.substr(0, 14) + ",00000007"));
}

TEST_F(SerialDbComTest, OverLongLineIsRefusedWithoutTouchingTheDatabase) {
    // A correctly sealed write whose line is longer than the reply buffer.
    const std::string longWrite = byId(0, 0, 32387, 0, 'n', ("64" + std::string(100, 'q')).c_str());
    const std::string padded = seal(longWrite.substr(0, longWrite.find('*')) + std::string(60, ' '));
    ASSERT_GT(padded.size(), 150u);
    EXPECT_EQ(exchange(padded, kNak.size()), kNak);
    EXPECT_TRUE(db.writes().empty());
    // The line after it is handled normally.
    EXPECT_EQ(exchange(byId(0, 0, 32384, 0, 'l', "00000005"), kAck.size()), kAck);
}

TEST_F(SerialDbComTest, AFailedDatabaseWriteIsNotAcknowledged) {
    db.failWritesTo(32384);
    EXPECT_EQ(link->replyTo(byId(0, 0, 32384, 0, 'l', "00000001").c_str()), kNak);
    // A write of the wrong kind fails in the database as well.
    EXPECT_EQ(link->replyTo(byId(0, 0, 32385, 0, 'l', "00000001").c_str()), kNak);
}
