#include "Base/Base/Source/CanMail.h"

#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"

CanMail::CanMail(const CanMailRecord& record)
    : net(record.identity.net), functionCode(record.identity.functionCode),
      broadcast(record.identity.broadcast), module(record.identity.module), length(record.length) {
    std::memcpy(data, record.data, sizeof data);
}

CanMailRecord CanMail::record() const {
    CanMailRecord record;
    record.identity.net = net;
    record.identity.functionCode = functionCode;
    record.identity.broadcast = broadcast;
    record.identity.module = module;
    record.length = length;
    std::memcpy(record.data, data, sizeof data);
    return record;
}

int CanMail::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size < kPackedSize) {
        ZEB_ASSERT_VALUE(size);
        return 0;
    }
    if (write) {
        packCanMail(record(), buffer);
    } else {
        CanMailRecord read;
        unpackCanMail(buffer, read);
        *this = CanMail(read);
    }
    return kPackedSize;
}
