#include <gtest/gtest.h>

#include <cstring>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "ZebGeneralTestSupport.h"

namespace {

class EmptyMessage : public Message {
public:
    explicit EmptyMessage(std::int32_t id) : Message(id) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};

class SampleMessage : public Message {
public:
    SampleMessage() : Message(77) {}
    void pack(ZEBMail& mail) override {
        mail.writeInt32(number);
        mail.writeDouble(ratio);
        mail.writeBool(flag);
        mail.writeInt16(shortValue);
    }
    void unpack(ZEBMail& mail) override {
        number = mail.readInt32();
        ratio = mail.readDouble();
        flag = mail.readBool();
        shortValue = mail.readInt16();
    }
    std::int32_t number = 0;
    double ratio = 0.0;
    bool flag = false;
    std::int16_t shortValue = 0;
};

const std::uint8_t* imageBytes(const ZEBMail& mail) {
    return static_cast<const std::uint8_t*>(mail.image());
}

} // namespace

TEST(ZEBMailTest, NewMailIsStampedWithNoProcessOnOwnNode) {
    ZEBMail mail;
    EXPECT_EQ(mail.getSender(), ProcessIdent(-2, 0, ownNodeNumber()));
    EXPECT_EQ(mail.getPosition(), 0);
    ZEBMail sender(-13, 2);
    EXPECT_EQ(sender.getSender(), ProcessIdent(-13, 2, ownNodeNumber()));
}

TEST(ZEBMailTest, ImageHeaderWordsAtTheirOffsetsLittleEndian) {
    ZEBMail mail;
    mail.reset(-5, 1, 3);
    mail.writeInt32(0x01020304);
    mail.setReceiver(-7, 2, 4);
    mail.setMsgId(-28);
    std::int32_t words[8];
    std::memcpy(words, mail.image(), sizeof words);
    EXPECT_EQ(words[0], 4);  // data length
    EXPECT_EQ(words[1], -5); // sender process id, instance, hardware unit
    EXPECT_EQ(words[2], 1);
    EXPECT_EQ(words[3], 3);
    EXPECT_EQ(words[4], -7); // receiver
    EXPECT_EQ(words[5], 2);
    EXPECT_EQ(words[6], 4);
    EXPECT_EQ(words[7], -28); // message id
    const std::uint8_t* b = imageBytes(mail);
    EXPECT_EQ(b[32], 0x04);
    EXPECT_EQ(b[35], 0x01);
    EXPECT_EQ(sizeof(ZEBMail) >= 236u, true);
}

TEST(ZEBMailTest, SetHeaderTakesEveryWordAndPositionFromLength) {
    ZEBMail mail;
    mail.setHeader(12, -1, -2, 3, 4, 5, 6, -30);
    EXPECT_EQ(mail.getLength(), 12);
    EXPECT_EQ(mail.getPosition(), 12);
    EXPECT_EQ(mail.getSender(), ProcessIdent(-1, 3, 5));
    EXPECT_EQ(mail.getReceiver(), ProcessIdent(-2, 4, 6));
    EXPECT_EQ(mail.getMsgId(), -30);
}

TEST(ZEBMailTest, SixteenBitValuesLowByteFirst) {
    ZEBMail mail;
    mail.writeInt16(0x1234);
    EXPECT_EQ(mail.body()[0], 0x34);
    EXPECT_EQ(mail.body()[1], 0x12);
    mail.resetPosition();
    EXPECT_EQ(mail.readUInt16(), 0x1234);
}

TEST(ZEBMailTest, BooleansAreOneByteAndAnyNonZeroReadsTrue) {
    ZEBMail mail;
    mail.writeBool(true);
    mail.writeBool(false);
    EXPECT_EQ(mail.body()[0], 1);
    EXPECT_EQ(mail.body()[1], 0);
    std::uint8_t seven = 0x7F;
    mail.writeBytes(1, &seven, 0);
    mail.resetPosition();
    EXPECT_TRUE(mail.readBool());
}

TEST(ZEBMailTest, FloatsDoublesAndUnsignedRoundTrip) {
    ZEBMail mail;
    mail.writeFloat(1.5f);
    mail.writeDouble(-2.25);
    mail.writeUShort(0xFFFE);
    mail.writeULong(0xFFFFFFF0u);
    mail.writeUInt8(200);
    EXPECT_EQ(mail.getPosition(), 4 + 8 + 2 + 4 + 1);
    mail.resetPosition();
    EXPECT_FLOAT_EQ(mail.readFloat(), 1.5f);
    EXPECT_DOUBLE_EQ(mail.readDouble(), -2.25);
    EXPECT_EQ(mail.readUShort(), 0xFFFE);
    EXPECT_EQ(mail.readULong(), 0xFFFFFFF0u);
    EXPECT_EQ(mail.readUInt8(), 200);
}

TEST(ZEBMailTest, BodyHoldsFiftyWordsAndTheNextWriteAssertsWithoutOverrun) {
    AssertRecorder asserts;
    ZEBMail mail;
    for (int i = 0; i < 50; ++i) {
        mail.writeInt32(i);
    }
    EXPECT_EQ(mail.getPosition(), 200);
    EXPECT_EQ(asserts.size(), 0u);
    mail.writeInt32(0x55555555);
    EXPECT_EQ(asserts.size(), 1u);
    EXPECT_EQ(asserts.countStartingWith("ZEBMail.cpp"), 1);
    EXPECT_EQ(mail.getPosition(), 200);
    // Reading past the end asserts too and gives 0.
    EXPECT_EQ(mail.readInt32(), 0);
    EXPECT_EQ(mail.readDouble(), 0.0);
    EXPECT_EQ(asserts.size(), 3u);
}

TEST(ZEBMailTest, RawBytesCheckOnlyCountPlusOffset) {
    AssertRecorder asserts;
    ZEBMail mail;
    const char text[] = "abcdef";
    mail.writeBytes(6, text, 194);
    EXPECT_EQ(mail.getPosition(), 200);
    char out[6] = {};
    mail.readBytes(6, out, 194);
    EXPECT_EQ(std::memcmp(out, text, 6), 0);
    EXPECT_EQ(mail.getPosition(), 200); // readBytes leaves the position alone
    EXPECT_EQ(asserts.size(), 0u);

    struct Case {
        int count;
        int offset;
    };
    for (Case c : {Case{7, 194}, Case{1, 200}, Case{-1, 0}, Case{4, -4}, Case{0x7FFFFFFF, 10}}) {
        asserts.clear();
        char buffer[8] = {};
        mail.writeBytes(c.count, buffer, c.offset);
        mail.readBytes(c.count, buffer, c.offset);
        EXPECT_EQ(asserts.size(), 2u) << c.count << " at " << c.offset;
    }
}

TEST(ZEBMailTest, ToMailStampsIdAndReceiverFixesLength) {
    ZEBMail mail(-4, 0);
    EmptyMessage empty(-2);
    empty.toMail(mail);
    EXPECT_EQ(mail.getPosition(), 0);
    EXPECT_EQ(mail.getMsgId(), -2);
    mail.setReceiver(-5, 0);
    EXPECT_EQ(mail.getLength(), 0);
    EXPECT_EQ(mail.getReceiver(), ProcessIdent(-5, 0, ownNodeNumber()));

    ZEBMail three;
    three.writeInt32(1);
    three.writeInt32(2);
    three.writeInt32(3);
    three.setReceiver(-5, 0, 2);
    EXPECT_EQ(three.getLength(), 12);
}

TEST(ZEBMailTest, FromMailResetsPositionSoAMailUnpacksTwice) {
    SampleMessage out;
    out.number = -123456;
    out.ratio = 3.75;
    out.flag = true;
    out.shortValue = -2;
    ZEBMail mail(-9, 1);
    out.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), 77);
    EXPECT_EQ(mail.getSender(), ProcessIdent(-9, 1, ownNodeNumber()));
    for (int pass = 0; pass < 2; ++pass) {
        SampleMessage in;
        in.fromMail(mail);
        EXPECT_EQ(in.number, -123456);
        EXPECT_DOUBLE_EQ(in.ratio, 3.75);
        EXPECT_TRUE(in.flag);
        EXPECT_EQ(in.shortValue, -2);
    }
}

TEST(ZEBMailTest, BaseDescriptionNamesTheId) {
    EmptyMessage message(-2);
    ZEBString text;
    message.describe(text);
    EXPECT_STREQ(text.text(), "\t MessageId = -2 Not implemented");
}
