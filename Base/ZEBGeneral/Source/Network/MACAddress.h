#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::network {

// The six bytes of a controller's hardware address and their text
// "XX:XX:XX:XX:XX:XX" (upper-case hexadecimal, first byte first).
class MACAddress {
public:
    MACAddress() = default;
    // Anything but exactly 6 bytes gives an empty text and an assertion.
    explicit MACAddress(const std::vector<std::uint8_t>& bytes);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    const std::string& text() const { return m_text; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::string m_text;
};

} // namespace zeb::network
