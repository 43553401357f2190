#include "Base/Base/Source/IMailDataExtract.h"

#include "Base/Base/Source/DualFileHandler.h"
#include "Base/ZEBGeneral/Source/StorageMail.h"
#include "Base/ZEBGeneral/Source/StringMail.h"

void IMailDataExtract::extract(ZEBMail& mail, ZEBString& text) {
    if (mail.getMsgId() == StringMail::kMessageId) {
        StringMail stringMail;
        stringMail.fromMail(mail);
        stringMail.describe(text);
        return;
    }
    text.format("\t MessageId = %d, Not implemented", static_cast<int>(mail.getMsgId()));
}

void IMailDataExtract::logMail(const StorageMail& stored, DualFileHandler& file) {
    ZEBString time;
    ZEBTimeProvider::formatTime(stored.timeOfDay, time);
    m_line.format("\n%s %d\n\tSender%d %d %d\n\tReciever%d %d %d", time.text(), static_cast<int>(stored.tick),
                  static_cast<int>(stored.sender.processId()), static_cast<int>(stored.sender.instance()),
                  static_cast<int>(stored.sender.hardwareUnit()),
                  static_cast<int>(stored.receiver.processId()), static_cast<int>(stored.receiver.instance()),
                  static_cast<int>(stored.receiver.hardwareUnit()));
    file.ensureOpen();
    file.write(m_line);

    const std::int32_t length = stored.length < 0 ? 0 : (stored.length > 200 ? 200 : stored.length);
    m_mail.setHeader(length, stored.sender.processId(), stored.receiver.processId(), stored.sender.instance(),
                     stored.receiver.instance(), stored.sender.hardwareUnit(), stored.receiver.hardwareUnit(),
                     stored.messageId);
    m_mail.writeBytes(length, stored.data, 0);
    m_mail.resetPosition();
    extract(m_mail, m_line);
    file.write(m_line);
}
