#include "Base/ZEBBasic/Source/Crc16.h"

namespace {
std::uint16_t crcUpdate(std::uint16_t crc, const void* data, int length) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (int i = 0; i < length; ++i) {
        crc = static_cast<std::uint16_t>(crc ^ (p[i] << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}
} // namespace

unsigned short crc16(const void* data, int length) {
    if (data == nullptr || length <= 0) {
        return 0;
    }
    return crcUpdate(0, data, length);
}

unsigned short Crc16::update(const void* data, int length) {
    if (data != nullptr && length > 0) {
        m_value = crcUpdate(m_value, data, length);
    }
    return m_value;
}
