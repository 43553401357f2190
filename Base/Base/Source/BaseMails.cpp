#include "Base/Base/Source/BaseMails.h"

#include <cstring>

#include "Base/Base/Source/ModuleInfo.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

void writeMailObject(ZEBMail& mail, ZEBObject& object) {
    const int room = ZEBMail::kBodySize - mail.getPosition();
    if (room <= 0) {
        ZEB_ASSERT_VALUE(mail.getPosition());
        return;
    }
    unsigned char buffer[ZEBMail::kBodySize];
    const int used = object.pack(buffer, room, true);
    for (int i = 0; i < used && i < room; ++i) {
        mail.writeUInt8(buffer[i]);
    }
}

void readMailObject(ZEBMail& mail, ZEBObject& object) {
    const int room = ZEBMail::kBodySize - mail.getPosition();
    if (room <= 0) {
        ZEB_ASSERT_VALUE(mail.getPosition());
        return;
    }
    unsigned char buffer[ZEBMail::kBodySize];
    std::memcpy(buffer, mail.body() + mail.getPosition(), static_cast<std::size_t>(room));
    const int used = object.pack(buffer, room, false);
    for (int i = 0; i < used && i < room; ++i) {
        mail.readUInt8();
    }
}

void KeyMail::pack(ZEBMail& mail) {
    mail.writeInt32(keyId);
    mail.writeUInt8(static_cast<std::uint8_t>(keyState));
    mail.writeInt32(thirdValue);
}

void KeyMail::unpack(ZEBMail& mail) {
    keyId = mail.readInt32();
    keyState = mail.readUInt8();
    thirdValue = mail.readInt32();
}

void KeyLedMail::pack(ZEBMail& mail) {
    mail.writeInt32(ledId);
    mail.writeUInt8(static_cast<std::uint8_t>(command));
    mail.writeInt16(static_cast<std::int16_t>(panel));
}

void KeyLedMail::unpack(ZEBMail& mail) {
    ledId = mail.readInt32();
    command = mail.readUInt8();
    panel = mail.readInt16();
}

void StatusBarMail::pack(ZEBMail& mail) {
    mail.writeInt32(value);
    mail.writeInt32(field);
    mail.writeInt32(command);
}

void StatusBarMail::unpack(ZEBMail& mail) {
    value = mail.readInt32();
    field = mail.readInt32();
    command = mail.readInt32();
}

void CmdButtonMail::pack(ZEBMail& mail) {
    mail.writeInt32(buttonId);
}
void CmdButtonMail::unpack(ZEBMail& mail) {
    buttonId = mail.readInt32();
}

void ReportMail::pack(ZEBMail& mail) {
    mail.writeInt32(m_eventId);
    mail.writeUInt8(m_active ? 1 : 0);
    mail.writeInt32(m_kind);
}

void ReportMail::unpack(ZEBMail& mail) {
    m_eventId = mail.readInt32();
    m_active = mail.readUInt8() != 0;
    m_kind = mail.readInt32();
}

void GuiPopupMail::pack(ZEBMail& mail) {
    for (std::int32_t v : {popupKind, value3, value6, firstValue, secondValue, value4, value5}) {
        mail.writeInt32(v);
    }
    mail.writeString(text);
}

void GuiPopupMail::unpack(ZEBMail& mail) {
    for (std::int32_t* v : {&popupKind, &value3, &value6, &firstValue, &secondValue, &value4, &value5}) {
        *v = mail.readInt32();
    }
    mail.readString(text);
}

void sendGuiPopup(GuiPopupMail& popup) {
    ZEBMail mail;
    popup.toMail(mail);
    const ProcessIdent receiver(-4);
    mail.setReceiver(receiver.processId(), receiver.instance(), receiver.hardwareUnit());
    MailServer::instance()->sendMailTimeout(receiver, mail, MailServer::kSendWaitMs);
}

void showGuiPopup(std::int32_t firstValue, std::int32_t secondValue) {
    GuiPopupMail popup;
    popup.popupKind = -4;
    popup.firstValue = firstValue;
    popup.secondValue = secondValue;
    sendGuiPopup(popup);
}

namespace {
void sendPopupKind(std::int32_t kind) {
    GuiPopupMail popup;
    popup.popupKind = kind;
    sendGuiPopup(popup);
}
} // namespace

void sendPopupKind7() {
    sendPopupKind(-7);
}
void sendPopupKind6() {
    sendPopupKind(-6);
}
void sendPopupKind18() {
    sendPopupKind(-18);
}

void FileBoxMail::pack(ZEBMail& mail) {
    mail.writeInt32(fileBoxId);
    mail.writeInt32(secondValue);
    writeMailObject(mail, file);
}

void FileBoxMail::unpack(ZEBMail& mail) {
    fileBoxId = mail.readInt32();
    secondValue = mail.readInt32();
    readMailObject(mail, file);
}

void AllocMail::setPanel(std::int32_t number) {
    panelNumber = number;
    if (number >= 0 && number <= 3) {
        group = 0;
        panelIndex = number;
    } else if (number >= 4 && number <= 7) {
        group = 1;
        panelIndex = number - 4;
    } else {
        ZEB_ASSERT_VALUE(number);
        group = 0;
        panelIndex = -1;
    }
}

void AllocMail::pack(ZEBMail& mail) {
    mail.writeInt32(panelIndex);
    mail.writeInt32(boom);
    mail.writeBool(request);
    mail.writeInt32(allocationKind);
    mail.writeInt32(group);
    mail.writeBool(force);
    mail.writeBool(skipLeverCheck);
    mail.writeInt32(panelNumber);
}

void AllocMail::unpack(ZEBMail& mail) {
    panelIndex = mail.readInt32();
    boom = mail.readInt32();
    request = mail.readBool();
    allocationKind = mail.readInt32();
    group = mail.readInt32();
    force = mail.readBool();
    skipLeverCheck = mail.readBool();
    panelNumber = mail.readInt32();
}

void TextMail::setText(std::int32_t id, const ZEBString& value) {
    textId = id;
    wide = false;
    wideText = ZEBStringUC();
    text = value.length() > kMaxTextLength ? value.left(kMaxTextLength) : value;
    senderUnit = ownHwUnitNo();
}

void TextMail::pack(ZEBMail& mail) {
    mail.writeInt32(textId);
    mail.writeBool(wide);
    if (wide) {
        mail.writeString(wideText);
    } else {
        writeMailObject(mail, text);
    }
    mail.writeInt32(senderUnit);
}

void TextMail::unpack(ZEBMail& mail) {
    textId = mail.readInt32();
    wide = mail.readBool();
    if (wide) {
        mail.readString(wideText);
    } else {
        readMailObject(mail, text);
        wideText.fromCp1252(text);
    }
    senderUnit = mail.readInt32();
}

void LoadSaveReplyMail::set(std::int32_t resultValue, const ZEBFileInfo& first, const ZEBFileInfo& second,
                            std::int32_t hardwareUnit, std::int32_t instance, std::int32_t processId,
                            std::int32_t request) {
    result = resultValue;
    firstFile = first;
    secondFile = second;
    process = ProcessIdent(processId, instance, hardwareUnit);
    requestValue = request;
}

void LoadSaveReplyMail::pack(ZEBMail& mail) {
    mail.writeInt32(result);
    mail.writeInt32(requestValue);
    process.writeTo(mail);
    writeMailObject(mail, secondFile);
    writeMailObject(mail, firstFile);
}

void LoadSaveReplyMail::unpack(ZEBMail& mail) {
    result = mail.readInt32();
    requestValue = mail.readInt32();
    process.readFrom(mail);
    readMailObject(mail, secondFile);
    readMailObject(mail, firstFile);
}

void ZEBCanMail::pack(ZEBMail& mail) {
    writeMailObject(mail, canMail);
}
void ZEBCanMail::unpack(ZEBMail& mail) {
    readMailObject(mail, canMail);
}
