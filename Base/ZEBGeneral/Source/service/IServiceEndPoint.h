#pragma once

#include <boost/serialization/export.hpp>

namespace zeb::service {

// The addresses of a service. Travels only as the base of a concrete end point: nothing of
// its own.
class IServiceEndPoint {
public:
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    virtual ~IServiceEndPoint() = 0;
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{aea9abe4-0672-4c01-b8ba-30318b781b27}";

protected:
    IServiceEndPoint() = default;
};

int serviceEndPointExportAnchor();
inline const int kServiceEndPointExportAnchor = serviceEndPointExportAnchor();

} // namespace zeb::service

BOOST_CLASS_EXPORT_KEY2(zeb::service::IServiceEndPoint, "{aea9abe4-0672-4c01-b8ba-30318b781b27}")
