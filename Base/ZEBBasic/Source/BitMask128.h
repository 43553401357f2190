#pragma once

#include <cstdint>

// A set of up to 128 channels or features, copied and compared as a whole.
class BitMask128 {
public:
    BitMask128() = default;
    // The value fills the two last words (low word first).
    BitMask128(std::uint64_t value)
        : m_w2(static_cast<std::uint32_t>(value)), m_w3(static_cast<std::uint32_t>(value >> 32)) {}
    BitMask128(const std::uint64_t& first, const std::uint64_t& second)
        : m_w0(static_cast<std::uint32_t>(first)), m_w1(static_cast<std::uint32_t>(first >> 32)),
          m_w2(static_cast<std::uint32_t>(second)), m_w3(static_cast<std::uint32_t>(second >> 32)) {}

    BitMask128& operator|=(const BitMask128& other) {
        m_w0 |= other.m_w0;
        m_w1 |= other.m_w1;
        m_w2 |= other.m_w2;
        m_w3 |= other.m_w3;
        return *this;
    }
    BitMask128 operator&(const BitMask128& other) const {
        BitMask128 r;
        r.m_w0 = m_w0 & other.m_w0;
        r.m_w1 = m_w1 & other.m_w1;
        r.m_w2 = m_w2 & other.m_w2;
        r.m_w3 = m_w3 & other.m_w3;
        return r;
    }
    bool operator==(const BitMask128& other) const {
        return m_w0 == other.m_w0 && m_w1 == other.m_w1 && m_w2 == other.m_w2 && m_w3 == other.m_w3;
    }
    bool isEmpty() const { return (m_w0 | m_w1 | m_w2 | m_w3) == 0; }

    std::uint32_t word(int index) const {
        switch (index) {
        case 0:
            return m_w0;
        case 1:
            return m_w1;
        case 2:
            return m_w2;
        case 3:
            return m_w3;
        default:
            return 0;
        }
    }

private:
    std::uint32_t m_w0 = 0;
    std::uint32_t m_w1 = 0;
    std::uint32_t m_w2 = 0;
    std::uint32_t m_w3 = 0;
};

static_assert(sizeof(BitMask128) == 16);
