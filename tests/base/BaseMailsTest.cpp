#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/BaseModuleInfo.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Base/Source/IoControlMails.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bodyOf(Message& message) {
    ZEBMail mail;
    message.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), message.messageId());
    return Bytes(mail.body(), mail.body() + mail.getPosition());
}

// Packs, unpacks into a fresh mail object and packs that again: the bytes must agree.
template <class M> Bytes roundTrip(M& message, M& fresh) {
    ZEBMail mail;
    message.toMail(mail);
    const int length = mail.getPosition();
    fresh.fromMail(mail);
    EXPECT_EQ(mail.getPosition(), length);
    return bodyOf(fresh);
}

Bytes le32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

} // namespace

TEST(BaseMails, BodiesAreByteExact) {
    zeb::test::AssertReportRecorder asserts;
    KeyMail key;
    key.keyId = 0x01020304;
    key.keyState = 0x1FF; // carried as 8 bits
    KeyLedMail led(7, 4, -2);
    StatusBarMail status;
    status.field = 2;
    status.value = -1;
    CmdButtonMail button;
    button.buttonId = 300;
    ReportMail report;
    report.set(-99964, true);
    report.setKind(2);
    GuiPopupMail popup;
    popup.popupKind = -4;
    popup.firstValue = 1;
    popup.secondValue = 2;
    popup.text = u"Ab";
    AllocMail alloc;
    alloc.boom = 1;
    alloc.setPanel(5);
    alloc.force = true;
    TextMail text;
    text.textId = 17;
    text.text = "Hi";
    text.senderUnit = 11;
    TextMail wideText;
    wideText.textId = 18;
    wideText.wide = true;
    wideText.wideText = u"\u00e5";
    wideText.senderUnit = 0;
    CanMail frame;
    frame.net = 1;
    frame.functionCode = 5;
    frame.broadcast = true;
    frame.module = 170;
    frame.length = 8;
    for (int i = 0; i < 8; ++i) {
        frame.data[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    ZEBCanMail canMail(frame);
    IoFsmControlMail control;
    control.command = 2;
    control.firstValue = 40;
    control.secondValue = 50;
    control.outputEnable = true;
    CanConnectMessage connect;
    connect.setConnectRequest(true, CanModuleAddress{1, 5, false, 170});
    FileBoxMail box;
    box.fileBoxId = 4;
    box.file = ZEBFileInfo(FT_DISK, DP_SLOT1, ZEBString("PLANS\\A.XML"), FF_ST, false);
    LoadSaveReplyMail reply;
    reply.set(2, ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("P1.DBL"), FF_ST, false),
              ZEBFileInfo(FT_RAM, DP_NONE, ZEBString("TMP"), FF_UC, false), 1, 0, -30, 99);

    const struct {
        const char* name;
        Message* message;
        Bytes body;
    } cases[] = {
        {"KeyMail", &key, cat({le32(0x01020304), {0xFF}, le32(-2)})},
        {"KeyLedMail", &led, cat({le32(7), {0x04, 0xFE, 0xFF}})},
        {"StatusBarMail", &status, cat({le32(-1), le32(2), le32(8)})},
        {"CmdButtonMail", &button, le32(300)},
        {"ReportMail", &report, cat({le32(-99964), {1}, le32(2)})},
        {"GuiPopupMail", &popup,
         cat({le32(-4), le32(0), le32(0), le32(1), le32(2), le32(-1), le32(0), {'A', 0, 'b', 0, 0, 0}})},
        {"AllocMail", &alloc, cat({le32(1), le32(1), {1}, le32(0), le32(1), {1, 0}, le32(5)})},
        {"TextMail", &text, cat({le32(17), {0}, {'H', 'i', 0}, le32(11)})},
        {"TextMailWide", &wideText, cat({le32(18), {1}, {0xE5, 0x00, 0x00, 0x00}, le32(0)})},
        {"CanMailCarrier", &canMail, {0x01, 0x00, 0x05, 0x00, 0x01, 0,    0,    0,    0xAA, 0,    0,
                                      0,    0x08, 0x00, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}},
        {"IoFsmControlMail", &control, cat({le32(2), le32(0), le32(40), le32(50), {0, 1}})},
        {"CanConnectMessage", &connect, {0x01, 0x05, 0x00, 0xAA, 0x00, 0x00, 0x00, 0x01}},
        // File descriptors travel as medium, disk, encoding and the zero-terminated name.
        {"FileBoxMail", &box,
         cat({le32(4),
              le32(-1),
              le32(FT_DISK),
              le32(DP_SLOT1),
              le32(FF_ST),
              {'P', 'L', 'A', 'N', 'S', '\\', 'A', '.', 'X', 'M', 'L', 0}})},
        {"LoadSaveReplyMail", &reply,
         cat({le32(2),
              le32(99),
              le32(-30),
              le32(0),
              le32(1),
              le32(1),
              le32(0),
              le32(1),
              {'T', 'M', 'P', 0},
              le32(0),
              le32(1),
              le32(0),
              {'P', '1', '.', 'D', 'B', 'L', 0}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyOf(*c.message), c.body) << c.name;
    }
    EXPECT_EQ(asserts.count(), 0);
}

TEST(BaseMails, FieldsComeBackAsWritten) {
    KeyLedMail led(9, 0, -2);
    KeyLedMail ledBack;
    roundTrip(led, ledBack);
    EXPECT_EQ(ledBack.panel, -2);
    EXPECT_EQ(ledBack.ledId, 9);
    EXPECT_EQ(ledBack.command, 0);

    KeyMail key;
    key.keyId = 5;
    key.keyState = 200;
    key.thirdValue = 77;
    KeyMail keyBack;
    roundTrip(key, keyBack);
    EXPECT_EQ(keyBack.keyState, 200);
    EXPECT_EQ(keyBack.thirdValue, 77);

    GuiPopupMail popup;
    popup.text = u"Hello";
    popup.value5 = 55;
    GuiPopupMail popupBack;
    roundTrip(popup, popupBack);
    EXPECT_TRUE(popupBack.text == popup.text);
    EXPECT_EQ(popupBack.value5, 55);
    EXPECT_EQ(popupBack.value4, -1);

    TextMail text;
    text.textId = 3;
    text.text = "abc\xe5";
    TextMail textBack;
    roundTrip(text, textBack);
    EXPECT_STREQ(textBack.text.text(), "abc\xe5");
    EXPECT_TRUE(textBack.wideText == ZEBStringUC(u"abc\u00e5"));
    TextMail wide;
    wide.wide = true;
    wide.wideText = u"\u00e5\u4e2d";
    wide.senderUnit = 12;
    TextMail wideBack;
    roundTrip(wide, wideBack);
    EXPECT_TRUE(wideBack.wide);
    EXPECT_TRUE(wideBack.wideText == wide.wideText);
    EXPECT_EQ(wideBack.senderUnit, 12);

    FileBoxMail box;
    box.fileBoxId = 4;
    box.file = ZEBFileInfo(FT_DISK, DP_SLOT1, ZEBString("PLANS\\A.XML"), FF_ST, false);
    FileBoxMail boxBack;
    EXPECT_EQ(roundTrip(box, boxBack), bodyOf(box));
    EXPECT_STREQ(boxBack.file.name().text(), "PLANS\\A.XML");
    EXPECT_EQ(boxBack.file.diskPath(), DP_SLOT1);

    LoadSaveReplyMail reply;
    reply.set(2, ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString("P1.DBL"), FF_ST, false),
              ZEBFileInfo(FT_RAM, DP_NONE, ZEBString("TMP"), FF_ST, false), 1, 0, -30, 99);
    LoadSaveReplyMail replyBack;
    const Bytes body = bodyOf(reply);
    EXPECT_EQ(roundTrip(reply, replyBack), body);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 20), cat({le32(2), le32(99), le32(-30), le32(0), le32(1)}));
    EXPECT_TRUE(replyBack.process == ProcessIdent(-30, 0, 1));
    EXPECT_STREQ(replyBack.firstFile.name().text(), "P1.DBL");
    EXPECT_STREQ(replyBack.secondFile.name().text(), "TMP");

    IoFsmControlMail control;
    control.command = 2;
    control.firstValue = 30;
    control.secondValue = 60;
    IoFsmControlMail controlBack;
    roundTrip(control, controlBack);
    std::int32_t first = 0, second = 0;
    controlBack.phasePercentages(first, second);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(second, 60);
    zeb::test::AssertReportRecorder asserts;
    EXPECT_EQ(controlBack.cycleInterval(), 0);
    EXPECT_EQ(asserts.count(), 1);

    CanConnectMessage connect;
    connect.setConnectRequest(false, CanModuleAddress{0x102, 0x305, true, -1});
    CanConnectMessage connectBack;
    roundTrip(connect, connectBack);
    EXPECT_FALSE(connectBack.connect);
    EXPECT_EQ(connectBack.address.net, 0x02);
    EXPECT_EQ(connectBack.address.cfc, 0x05);
    EXPECT_TRUE(connectBack.address.broadcast);
    EXPECT_EQ(connectBack.address.module, -1);
}

TEST(BaseMails, SettersKeepTheirLimits) {
    zeb::test::AssertReportRecorder asserts;
    AllocMail alloc;
    alloc.setPanel(5);
    EXPECT_EQ(alloc.group, 1);
    EXPECT_EQ(alloc.panelIndex, 1);
    alloc.setPanel(2);
    EXPECT_EQ(alloc.group, 0);
    EXPECT_EQ(alloc.panelIndex, 2);
    EXPECT_EQ(asserts.count(), 0);
    alloc.setPanel(9);
    EXPECT_EQ(alloc.group, 0);
    EXPECT_EQ(alloc.panelIndex, -1);
    EXPECT_EQ(alloc.panelNumber, 9);
    EXPECT_EQ(asserts.count(), 1);

    ReportMail report;
    EXPECT_EQ(report.reportKind(), -2);
    report.setKind(7);
    EXPECT_EQ(report.kind(), -1);
    EXPECT_EQ(report.reportKind(), -2);
    report.setKind(3);
    EXPECT_EQ(report.reportKind(), 3);

    BaseModuleInfo node(BaseModuleInfo::kKindDisp, 2);
    TextMail text;
    text.setText(5, ZEBString(std::string(250, 'x').c_str()));
    EXPECT_EQ(text.text.length(), 190);
    EXPECT_EQ(text.senderUnit, 12);
    const Bytes body = bodyOf(text);
    EXPECT_EQ(body.size(), 4u + 1u + 191u + 4u);

    StatusBarMail status;
    ZEBString description;
    status.describe(description);
    EXPECT_STREQ(description.text(), "\t MessageId = -136 Not implemented");
}

TEST(BaseMails, CanMailNeedsItsWholeBuffer) {
    zeb::test::AssertReportRecorder asserts;
    CanMail frame;
    frame.net = 2;
    frame.module = 20;
    unsigned char small[21];
    std::memset(small, 0x55, sizeof small);
    EXPECT_EQ(frame.pack(small, 21, true), 0);
    for (unsigned char b : small) {
        EXPECT_EQ(b, 0x55);
    }
    unsigned char buffer[22];
    ASSERT_EQ(frame.pack(buffer, 22, true), 22);
    CanMail back;
    back.module = 7;
    EXPECT_EQ(back.pack(buffer, 21, false), 0);
    EXPECT_EQ(back.module, 7);
    buffer[5] = 0x99; // reserved bytes are ignored on reading
    EXPECT_EQ(back.pack(buffer, 22, false), 22);
    EXPECT_EQ(back.module, 20);
    EXPECT_EQ(back.net, 2);
    EXPECT_EQ(asserts.count(), 2);
    CanMail copy(back);
    EXPECT_EQ(copy.module, 20);
}

TEST(DbParamOrder, BodiesByType) {
    zeb::test::AssertReportRecorder asserts;
    const std::int32_t longValue = -5;
    const double doubleValue = 1.0 / 3.0;
    // The order always takes a whole 8-byte value slot; a value fills it from its first byte.
    auto slot = [](const auto& value) {
        std::array<std::uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    };
    const struct {
        std::int32_t type;
        std::array<std::uint8_t, 8> value;
        Bytes valueBytes;
    } cases[] = {
        {DbParamOrder::TYPE_LONG, slot(longValue), {0xFB, 0xFF, 0xFF, 0xFF}},
        {DbParamOrder::TYPE_FLOAT, slot(2.5f), {0x00, 0x00, 0x20, 0x40}},
        {DbParamOrder::TYPE_BOOL, slot(true), {0x01}},
        {DbParamOrder::TYPE_STRING, slot(longValue), {}},
        {DbParamOrder::TYPE_WSTRING, slot(longValue), {}},
        {DbParamOrder::TYPE_WORD, slot(std::uint16_t{0xBEEF}), {0xEF, 0xBE}},
        {DbParamOrder::TYPE_DWORD, slot(std::uint32_t{0xDEADBEEF}), {0xEF, 0xBE, 0xAD, 0xDE}},
        {DbParamOrder::TYPE_DOUBLE, slot(doubleValue),
         Bytes(reinterpret_cast<const std::uint8_t*>(&doubleValue),
               reinterpret_cast<const std::uint8_t*>(&doubleValue) + 8)},
    };
    for (const auto& c : cases) {
        DbParamOrder order;
        order.setOrder(-1234, 0x102, c.value.data(), c.type, 0x203, true);
        const Bytes body = bodyOf(order);
        EXPECT_EQ(body, cat({le32(-1234), {0x02, 0x03, static_cast<std::uint8_t>(c.type)}, c.valueBytes}))
            << c.type;
        DbParamOrder back;
        ZEBMail mail;
        order.toMail(mail);
        back.fromMail(mail);
        EXPECT_EQ(back.getIdent().itemId(), -1234);
        EXPECT_EQ(back.getIdent().unit(), 2);
        EXPECT_EQ(back.getIdent().index(), 3);
        EXPECT_EQ(back.valueType(), c.type);
        EXPECT_EQ(std::memcmp(back.valueBytes(), c.valueBytes.data(), c.valueBytes.size()), 0);
    }
    EXPECT_EQ(asserts.count(), 0);

    DbParamOrder order;
    order.setOrder(-1, 0, &doubleValue, DbParamOrder::TYPE_DOUBLE, 0, false);
    ZEBMail mail;
    order.toMail(mail);
    EXPECT_EQ(mail.getPosition(), 15);
    DbParamOrder back;
    back.fromMail(mail);
    EXPECT_EQ(back.getDoubleValue(), doubleValue);

    // A text order leaves the value member as it was.
    DbParamOrder text;
    text.setOrder(-2, 0, nullptr, DbParamOrder::TYPE_STRING, 0, false);
    ZEBMail textMail;
    text.toMail(textMail);
    DbParamOrder keeps;
    keeps.setOrder(-3, 0, slot(longValue).data(), DbParamOrder::TYPE_LONG, 0, false);
    keeps.fromMail(textMail);
    EXPECT_EQ(std::memcmp(keeps.valueBytes(), &longValue, 4), 0);
}

TEST(DbParamOrder, AccessorsCheckTheType) {
    zeb::test::AssertReportRecorder asserts;
    const std::int64_t value = 42; // a whole value slot, 42 in its first four bytes
    DbParamOrder order;
    order.setOrder(-7, -3, &value, DbParamOrder::TYPE_LONG, 0, false);
    EXPECT_EQ(order.getLongValue(), 42);
    EXPECT_EQ(asserts.count(), 0);
    EXPECT_FALSE(order.getBoolValue());
    EXPECT_EQ(order.getFloatValue(), 0.0f);
    EXPECT_EQ(order.getWordValue(), 0);
    EXPECT_EQ(order.getDWordValue(), 0u);
    EXPECT_EQ(asserts.count(), 4);
    EXPECT_EQ(order.getLongValue(), 42);

    // An unknown type packs only the header and reads no value.
    DbParamOrder bad;
    bad.setOrder(-7, 0, &value, 9, 0, false);
    ZEBMail mail;
    bad.toMail(mail);
    EXPECT_EQ(mail.getPosition(), 7);
    DbParamOrder back;
    back.fromMail(mail);
    EXPECT_EQ(back.valueType(), 9);
    EXPECT_EQ(asserts.count(), 6);
}
