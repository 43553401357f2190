#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"

// One CAN frame as the CAN layer and the I/O modules exchange it between processes: the
// object form of the CAN layer's CanMailRecord, packed in the layer's one 22-byte layout.
class CanMail : public ZEBObject {
public:
    static constexpr int kPackedSize = kCanMailPackedSize;

    CanMail() = default;
    explicit CanMail(const CanMailRecord& record);
    CanMail(const CanMail&) = default;
    CanMail& operator=(const CanMail&) = default;

    // 22 bytes: net, function code (16-bit each), broadcast, 3 reserved zero bytes, module
    // (32-bit), length (16-bit), 8 data bytes. A shorter buffer is an assertion, result 0,
    // and nothing is written or read.
    int pack(unsigned char* buffer, int size, bool write) override;

    CanMailRecord record() const;

    std::uint16_t net = 0;
    std::uint16_t functionCode = 0;
    bool broadcast = false;
    std::int32_t module = -1;
    std::uint16_t length = 0;
    std::uint8_t data[8] = {};
};
