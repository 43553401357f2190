#pragma once

#include <boost/serialization/export.hpp>

namespace zeb::messaging {

// Where messages for a receiver are delivered. Travels only as the base of a concrete end
// point.
class IMessageEndPoint {
public:
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    virtual ~IMessageEndPoint() = 0;
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{B5116F03-E21F-4056-B3D3-55F430852E81}";

protected:
    IMessageEndPoint() = default;
};

int messageEndPointExportAnchor();
inline const int kMessageEndPointExportAnchor = messageEndPointExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::IMessageEndPoint, "{B5116F03-E21F-4056-B3D3-55F430852E81}")
