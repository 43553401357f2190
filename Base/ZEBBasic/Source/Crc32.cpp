#include "Base/ZEBBasic/Source/Crc32.h"

namespace {

std::uint32_t reflect(std::uint32_t value, int bits) {
    std::uint32_t result = 0;
    for (int i = 0; i < bits; ++i) {
        if ((value & (1u << i)) != 0) {
            result |= 1u << (bits - 1 - i);
        }
    }
    return result;
}

} // namespace

Crc32::Crc32() : Crc32(kDefaultPolynomial) {}

Crc32::Crc32(std::uint32_t polynomial) : m_polynomial(polynomial) {
    buildTable();
}

void Crc32::buildTable() {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t reg = reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 0x80000000u) != 0 ? (reg << 1) ^ m_polynomial : (reg << 1);
        }
        m_table[i] = reflect(reg, 32);
    }
}

void Crc32::update(const void* data, unsigned long length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t value = m_value;
    for (unsigned long i = 0; i < length; ++i) {
        value = (value >> 8) ^ m_table[(value ^ bytes[i]) & 0xFFu];
    }
    m_value = value;
}

std::uint32_t Crc32::of(const void* data, unsigned long length) {
    Crc32 crc;
    crc.update(data, length);
    return crc.result();
}
