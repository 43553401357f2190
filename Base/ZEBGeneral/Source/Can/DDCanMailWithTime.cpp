#include "Base/ZEBGeneral/Source/Can/DDCanMailWithTime.h"

#include <cstdio>
#include <cstring>

#include "Base/Hw/Posix/DDCanDevice.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::can {

DDCanMailWithTime::DDCanMailWithTime(const DDCanFrame& frame, std::uint32_t t, std::int32_t s)
    : identifier(static_cast<std::int32_t>(frame.identifier)),
      length(static_cast<std::int16_t>(frame.length)), time(t), status(s) {
    std::memcpy(data, frame.data, sizeof(data));
}

int DDCanMailWithTime::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size < kPackedSize) {
        ZEB_ASSERT_VALUE(size);
        return 0;
    }
    packUInt32(time, buffer, 4, write);
    packInt32(identifier, buffer + 4, 4, write);
    packInt16(length, buffer + 8, 2, write);
    std::int16_t low = static_cast<std::int16_t>(status & 0xFFFF);
    packInt16(low, buffer + 10, 2, write);
    if (!write) {
        status = low;
    }
    if (write) {
        std::memcpy(buffer + 12, data, 8);
    } else {
        std::memcpy(data, buffer + 12, 8);
    }
    return kPackedSize;
}

std::string DDCanMailWithTime::textLine(bool extended) const {
    char line[160];
    const long seconds = static_cast<long>(time / 1000u);
    const long ms = static_cast<long>(time % 1000u);
    int n = 0;
    if (extended) {
        n = std::snprintf(
            line, sizeof(line), "%6ld.%03ld  %2d  %10lu  %10lx  %1d    ", seconds, ms,
            static_cast<int>(status), static_cast<unsigned long>(static_cast<std::uint32_t>(identifier)),
            static_cast<unsigned long>(static_cast<std::uint32_t>(identifier)), static_cast<int>(length));
    } else {
        n = std::snprintf(line, sizeof(line), "%6ld.%03ld   %2d    %4d  %2d   %3d     %1d    ", seconds, ms,
                          static_cast<int>(status), static_cast<int>(identifier),
                          static_cast<int>(identifier >> 7), static_cast<int>(identifier & 0x7F),
                          static_cast<int>(length));
    }
    std::string text(line, n > 0 ? static_cast<std::size_t>(n) : 0u);
    if (length < 0 || length > 8) {
        return text + "Corrupt log data!";
    }
    for (int i = 0; i < length; ++i) {
        char byte[8];
        std::snprintf(byte, sizeof(byte), " %2x", static_cast<unsigned>(data[i]));
        text += byte;
    }
    return text;
}

} // namespace zeb::can
