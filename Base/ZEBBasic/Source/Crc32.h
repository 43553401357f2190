#pragma once

#include <cstdint>

// Table-driven reflected CRC-32. The default polynomial is the one of IEEE 802.3 (as used
// by zlib and ZIP): 0x04C11DB7 in normal form, reflected 0xEDB88320, initial value
// 0xFFFFFFFF, result complemented. Other polynomials (given in normal form) run the same
// reflected algorithm.
class Crc32 {
public:
    static constexpr std::uint32_t kDefaultPolynomial = 0x04C11DB7u;
    static constexpr std::uint32_t kInitial = 0xFFFFFFFFu;

    Crc32();
    explicit Crc32(std::uint32_t polynomial);

    // value = (value >> 8) ^ table[(value ^ byte) & 0xFF] for every byte.
    void update(const void* data, unsigned long length);

    // The running (uncomplemented) register.
    std::uint32_t value() const { return m_value; }
    // The finished CRC: the complement of the running value.
    std::uint32_t result() const { return ~m_value; }
    // Back to the initial value, to start a new CRC.
    void reset() { m_value = kInitial; }

    std::uint32_t polynomial() const { return m_polynomial; }
    std::uint32_t tableEntry(int index) const { return m_table[index & 0xFF]; }

    // CRC of one buffer with the default polynomial.
    static std::uint32_t of(const void* data, unsigned long length);

private:
    void buildTable();

    std::uint32_t m_table[256];
    std::uint32_t m_polynomial;
    std::uint32_t m_value = kInitial;
};
