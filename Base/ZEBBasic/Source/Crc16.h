#pragma once

#include <cstdint>

// CRC-16 with polynomial 0x1021, initial value 0, no reflection and no final XOR, as the
// tele-remote servers, node start-up and the CANopen block transfers use it.
unsigned short crc16(const void* data, int length);

// Running form of crc16 for data that arrives in pieces.
class Crc16 {
public:
    void reset() { m_value = 0; }
    // Continues the running value over the bytes and returns it.
    unsigned short update(const void* data, int length);
    unsigned short value() const { return m_value; }

private:
    std::uint16_t m_value = 0;
};
