#pragma once

#include <cstdint>
#include <string>

#include "Base/ZEBBasic/Source/ZEBObject.h"

struct DDCanFrame;

namespace zeb::can {

// One logged CAN frame with the CAN log stopwatch's time and a status.
class DDCanMailWithTime : public ZEBObject {
public:
    static constexpr int kPackedSize = 20;

    DDCanMailWithTime() = default;
    DDCanMailWithTime(const DDCanFrame& frame, std::uint32_t time, std::int32_t status);
    DDCanMailWithTime(const DDCanMailWithTime&) = default;
    DDCanMailWithTime& operator=(const DDCanMailWithTime&) = default;

    // 20 bytes: time, identifier (32-bit), length, low 16 bits of the status (16-bit), the 8
    // data bytes, little-endian. A shorter buffer: assertion, 0, nothing touched.
    int pack(unsigned char* buffer, int size, bool write) override;

    // One line of the text log (no line end): the standard layout shows identifier, function
    // code and module; the extended layout the identifier in decimal and hexadecimal.
    std::string textLine(bool extended) const;

    std::int32_t identifier = 0;
    std::int16_t length = 0;
    std::uint8_t data[8] = {};
    std::uint32_t time = 0;
    std::int32_t status = 0;
};

} // namespace zeb::can
