#pragma once

#include <cstdint>

#include "Base/Base/Source/CanMail.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

class ZEBObject;

// The framework's classic process mails. Mails for another node travel over CAN, so each
// body layout (field order, widths) is a wire format.

// Embedded objects write their own packed form at the mail's position, no length in front.
void writeMailObject(ZEBMail& mail, ZEBObject& object);
void readMailObject(ZEBMail& mail, ZEBObject& object);

// An operator key. Body: key id, key state (8 bits), third value.
class KeyMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -102;
    KeyMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t thirdValue = -2;
    std::int32_t keyState = 0;
    std::int32_t keyId = 0;
};

// A key LED command: 4 on, 3 off, 0..2 blink mode; panel -2 is every panel.
// Body: LED id, command (8 bits), panel (16 bits, read back sign-extended).
class KeyLedMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -148;
    KeyLedMail() : Message(kMessageId) {}
    KeyLedMail(std::int32_t ledId, std::int32_t command, std::int32_t panel)
        : Message(kMessageId), command(command), ledId(ledId), panel(panel) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t command = 3;
    std::int32_t ledId = 0;
    std::int32_t panel = -2;
};

// Body: value, field, command.
class StatusBarMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -136;
    StatusBarMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t command = 8;
    std::int32_t field = 0;
    std::int32_t value = 0;
};

class CmdButtonMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -119;
    CmdButtonMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t buttonId = -1;
};

// An event report. Body: event id, active (8 bits), report kind.
class ReportMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -113;
    ReportMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void set(std::int32_t eventId, bool active) {
        m_eventId = eventId;
        m_active = active;
    }
    // 0..3 are kept; any other kind becomes -1.
    void setKind(std::int32_t kind) { m_kind = kind >= 0 && kind <= 3 ? kind : -1; }
    void get(std::int32_t& eventId, bool& active) const {
        eventId = m_eventId;
        active = m_active;
    }
    std::int32_t kind() const { return m_kind; }
    // 0..3, or -2 when the kind is none of these.
    std::int32_t reportKind() const { return m_kind >= 0 && m_kind <= 3 ? m_kind : -2; }

private:
    bool m_active = false;
    std::int32_t m_eventId = -100000;
    std::int32_t m_kind = -1;
};

// A display pop-up command. Body: kind, value 3, value 6, first, second, value 4, value 5,
// then the text.
class GuiPopupMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -115;
    GuiPopupMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    ZEBStringUC text;
    std::int32_t firstValue = -1;
    std::int32_t secondValue = -1;
    std::int32_t popupKind = 0;
    std::int32_t value3 = 0;
    std::int32_t value4 = -1;
    std::int32_t value5 = 0;
    std::int32_t value6 = 0;
};

// Sends the pop-up to process -4 of the own node (10-second send time-out).
void sendGuiPopup(GuiPopupMail& mail);
void showGuiPopup(std::int32_t firstValue, std::int32_t secondValue);
void sendPopupKind7();
void sendPopupKind6();
void sendPopupKind18();

// A file chosen in a display file box. Body: file-box id, second value, file.
class FileBoxMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -134;
    FileBoxMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    std::int32_t secondValue = -1;
    std::int32_t fileBoxId = -1;
    ZEBFileInfo file;
};

// A request for control of a boom. Body: panel index, boom, request, allocation kind, group,
// force, skip lever check, panel number.
class AllocMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -112;
    AllocMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setRequest(bool take) { request = take; }
    // 0..3: group 0, 4..7: group 1, panel index within the group; else assertion, group 0,
    // panel index -1.
    void setPanel(std::int32_t panelNumber);

    bool skipLeverCheck = false;
    std::int32_t panelIndex = -1;
    std::int32_t boom = -1;
    bool request = true;
    std::int32_t allocationKind = 0;
    std::int32_t group = 0;
    bool force = false;
    std::int32_t panelNumber = -2;
};

// A text for a display. Body: text id, wide, the wide or the 8-bit text, sender unit.
class TextMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -137;
    static constexpr std::int32_t kMaxTextLength = 190;
    TextMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    // Keeps at most the first 190 characters; the sender is the own hardware unit.
    void setText(std::int32_t textId, const ZEBString& text);

    std::int32_t senderUnit = 0;
    ZEBString text;
    ZEBStringUC wideText;
    bool wide = false;
    std::int32_t textId = -100000;
};

// The reply to a load or save request. Body: result, request value, process, second file,
// first file.
class LoadSaveReplyMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -13;
    LoadSaveReplyMail() : Message(kMessageId) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setResult(std::int32_t value) { result = value; }
    void set(std::int32_t resultValue, const ZEBFileInfo& first, const ZEBFileInfo& second,
             std::int32_t hardwareUnit, std::int32_t instance, std::int32_t processId, std::int32_t request);

    std::int32_t requestValue = 0;
    ProcessIdent process;
    ZEBFileInfo firstFile;
    ZEBFileInfo secondFile;
    std::int32_t result = 0;
};

// One CAN frame as a process mail; the body is the frame's 22-byte packed form.
class ZEBCanMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -4;
    ZEBCanMail() : Message(kMessageId) {}
    explicit ZEBCanMail(const CanMail& frame) : Message(kMessageId), canMail(frame) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    CanMail canMail;
};
