#pragma once

#include <cstdint>
#include <string>

#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::kvtnet::service {

// An IPv4 end point of the network: address and UDP port. The first octet of the dotted
// form is the least significant byte of the address value, so in memory the octets stand in
// the order written (network byte order).
class EndPointIp4 : public Address {
public:
    // 0.0.0.0 port 0.
    EndPointIp4();
    EndPointIp4(std::uint32_t address, std::uint16_t port);
    // Each octet taken modulo 256.
    EndPointIp4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint16_t port);
    // The any-address with the port.
    explicit EndPointIp4(std::uint16_t port);
    EndPointIp4(const EndPointIp4& other);
    EndPointIp4& operator=(const EndPointIp4& other);

    std::uint32_t address() const { return m_address; }
    std::uint16_t port() const { return m_port; }
    // "a.b.c.d:port".
    std::string text() const;
    // By the address value as an unsigned number, then by port: -1, 0 or 1.
    int compare(const EndPointIp4& other) const;

private:
    std::uint32_t m_address = 0;
    std::uint16_t m_port = 0;
};

using EndPointIp4Ptr = boost::intrusive_ptr<EndPointIp4>;

// Enters the comparison of two end points into the global address comparator (once; every
// constructor makes sure of it).
void registerEndPointIp4Comparison();

} // namespace zeb::kvtnet::service
