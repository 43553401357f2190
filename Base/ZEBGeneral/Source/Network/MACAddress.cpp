#include "Base/ZEBGeneral/Source/Network/MACAddress.h"

#include <cstdio>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace zeb::network {

MACAddress::MACAddress(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 6) {
        ZEB_ASSERT_FORMAT("Invalid lenght of MAC Address: %i", static_cast<int>(bytes.size()));
        return;
    }
    m_bytes = bytes;
    char text[18];
    std::snprintf(text, sizeof text, "%02hX:%02hX:%02hX:%02hX:%02hX:%02hX",
                  static_cast<unsigned short>(bytes[0]), static_cast<unsigned short>(bytes[1]),
                  static_cast<unsigned short>(bytes[2]), static_cast<unsigned short>(bytes[3]),
                  static_cast<unsigned short>(bytes[4]), static_cast<unsigned short>(bytes[5]));
    m_text = text;
}

} // namespace zeb::network
