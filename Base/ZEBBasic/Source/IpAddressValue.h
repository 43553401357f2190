#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBString.h"

// An IPv4 address kept together with its dotted text; the first octet is the most
// significant byte of the address.
class IpAddressValue {
public:
    // Invalid, address 0, empty text.
    IpAddressValue() = default;
    explicit IpAddressValue(std::uint32_t address);
    // Starts invalid with address 0 and parses the text.
    explicit IpAddressValue(const ZEBString& text);

    void set(std::uint32_t address);
    // Four parts of 0..255 separated by '.'. On false the value is marked invalid and keeps
    // its former address and text.
    bool parse(const ZEBString& text);

    bool isInvalid() const { return m_invalid != 0; }
    std::int32_t invalid() const { return m_invalid; }
    const ZEBString& text() const { return m_text; }
    std::uint32_t address() const { return m_address; }

private:
    std::int32_t m_invalid = 1;
    ZEBString m_text;
    std::uint32_t m_address = 0;
};
