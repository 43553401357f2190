#include "Base/ZEBBasic/Source/IpAddressValue.h"

#include <string>

IpAddressValue::IpAddressValue(std::uint32_t address) {
    set(address);
}

IpAddressValue::IpAddressValue(const ZEBString& text) {
    parse(text);
}

void IpAddressValue::set(std::uint32_t address) {
    m_address = address;
    m_text.format("%i.%i.%i.%i", static_cast<int>((address >> 24) & 0xFF),
                  static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                  static_cast<int>(address & 0xFF));
    m_invalid = 0;
}

bool IpAddressValue::parse(const ZEBString& text) {
    m_invalid = 1;
    const std::string all = text.toStdString();
    std::uint32_t address = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = all.find('.', start);
        if (part < 3 && dot == std::string::npos) {
            return false; // fewer than four parts
        }
        const std::size_t end = part < 3 ? dot : (dot == std::string::npos ? all.size() : dot);
        if (part == 3 && dot != std::string::npos) {
            return false; // a fifth part follows
        }
        int octet = 0;
        // A negative part would wrap into a valid-looking octet.
        if (!ZEBString(all.substr(start, end - start)).toInt(octet, 10) || octet < 0 || octet > 255) {
            return false;
        }
        address = (address << 8) | static_cast<std::uint32_t>(octet);
        start = end + 1;
    }
    set(address);
    return true;
}
