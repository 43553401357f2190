#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::network {

// One network interface of the machine as the system reports it. Addresses are 32-bit
// values with the first octet in the most significant byte; 0 when none.
struct HostInterface {
    std::string name;
    std::uint32_t address = 0;
    std::uint32_t netmask = 0;
    std::uint32_t gateway = 0;
    std::vector<std::uint8_t> mac = std::vector<std::uint8_t>(6, 0);
    bool up = false;
    bool loopback = false;
    bool wireless = false;
};

// The machine's interfaces with an IPv4 address, in name order. Read-only: nothing here
// changes the machine's configuration.
std::vector<HostInterface> hostInterfaces();

} // namespace zeb::network
