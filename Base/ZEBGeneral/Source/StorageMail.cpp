#include "Base/ZEBGeneral/Source/StorageMail.h"

#include <cstring>

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void StorageMail::store(const ZEBMail& mail, std::int32_t timeOfDayValue, std::uint32_t tickValue) {
    timeOfDay = timeOfDayValue;
    tick = tickValue;
    messageId = mail.getMsgId();
    sender = mail.getSender();
    receiver = mail.getReceiver();
    length = mail.getLength();
    if (length < 0) {
        length = 0;
    }
    if (length > kDataSize) {
        length = kDataSize;
    }
    std::memcpy(data, mail.body(), static_cast<std::size_t>(length));
}
