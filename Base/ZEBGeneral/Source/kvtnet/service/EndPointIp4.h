#pragma once

#include <boost/serialization/base_object.hpp>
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

    // Archive form: the (empty) address base, the address value (32 bits), the port (16
    // bits). Loading fills a default-made end point.
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<Address>(*this);
        archive& m_address;
        archive& m_port;
    }

    static constexpr const char* kExportKey = "{7ab63db0-4981-41a3-9781-e941ed00f938}";

private:
    std::uint32_t m_address = 0;
    std::uint16_t m_port = 0;
};

using EndPointIp4Ptr = boost::intrusive_ptr<EndPointIp4>;

// Enters the comparison of two end points into the global address comparator (once; every
// constructor makes sure of it).
void registerEndPointIp4Comparison();

// Keeps the archive registration in the program wherever end points are used.
int endPointIp4ExportAnchor();
inline const int kEndPointIp4ExportAnchor = endPointIp4ExportAnchor();

} // namespace zeb::kvtnet::service

BOOST_CLASS_EXPORT_KEY2(zeb::kvtnet::service::EndPointIp4, "{7ab63db0-4981-41a3-9781-e941ed00f938}")
