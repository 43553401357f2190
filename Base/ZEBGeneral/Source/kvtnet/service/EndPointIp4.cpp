#include "Base/ZEBGeneral/Source/kvtnet/service/EndPointIp4.h"

#include <boost/serialization/void_cast.hpp>
#include <mutex>

#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"

namespace zeb::kvtnet::service {

void registerEndPointIp4Comparison() {
    static std::once_flag once;
    std::call_once(once, [] {
        GlobalAddressComparator::instance().addComparison<EndPointIp4, EndPointIp4>(
            [](const EndPointIp4& a, const EndPointIp4& b) { return a.compare(b); });
    });
}

EndPointIp4::EndPointIp4() {
    registerEndPointIp4Comparison();
}

EndPointIp4::EndPointIp4(std::uint32_t address, std::uint16_t port) : m_address(address), m_port(port) {
    registerEndPointIp4Comparison();
}

EndPointIp4::EndPointIp4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                         std::uint16_t port)
    : m_address((a & 0xFFu) | ((b & 0xFFu) << 8) | ((c & 0xFFu) << 16) | ((d & 0xFFu) << 24)), m_port(port) {
    registerEndPointIp4Comparison();
}

EndPointIp4::EndPointIp4(std::uint16_t port) : m_port(port) {
    registerEndPointIp4Comparison();
}

EndPointIp4::EndPointIp4(const EndPointIp4& other)
    : Address(other), m_address(other.m_address), m_port(other.m_port) {}

EndPointIp4& EndPointIp4::operator=(const EndPointIp4& other) {
    m_address = other.m_address;
    m_port = other.m_port;
    return *this;
}

std::string EndPointIp4::text() const {
    return std::to_string(m_address & 0xFFu) + "." + std::to_string((m_address >> 8) & 0xFFu) + "." +
           std::to_string((m_address >> 16) & 0xFFu) + "." + std::to_string((m_address >> 24) & 0xFFu) + ":" +
           std::to_string(m_port);
}

int EndPointIp4::compare(const EndPointIp4& other) const {
    if (m_address != other.m_address) {
        return m_address < other.m_address ? -1 : 1;
    }
    if (m_port != other.m_port) {
        return m_port < other.m_port ? -1 : 1;
    }
    return 0;
}

int endPointIp4ExportAnchor() {
    boost::serialization::void_cast_register<EndPointIp4, Address>();
    return 0;
}

} // namespace zeb::kvtnet::service

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::kvtnet::service::EndPointIp4)
