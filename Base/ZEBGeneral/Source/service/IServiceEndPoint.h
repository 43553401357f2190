#pragma once

#include <boost/serialization/export.hpp>
#include <memory>

namespace zeb::events {
class IEventDispatcher;
}
namespace zeb::messaging {
class IMessageEndPoint;
}

namespace zeb::service {

// The two addresses of a service: where its events are dispatched and where its messages
// are delivered. Travels only as the base of a concrete end point: nothing of its own.
class IServiceEndPoint {
public:
    // The defaults (for end points that only travel) throw NotSupportedOperationException.
    virtual zeb::events::IEventDispatcher* getEventDispatcher() const;
    virtual const std::shared_ptr<zeb::messaging::IMessageEndPoint>& getMessageEndPoint() const;
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    virtual ~IServiceEndPoint() = 0;
    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{aea9abe4-0672-4c01-b8ba-30318b781b27}";

protected:
    IServiceEndPoint() = default;
};

using ServiceEndPointPtr = std::shared_ptr<IServiceEndPoint>;

int serviceEndPointExportAnchor();
inline const int kServiceEndPointExportAnchor = serviceEndPointExportAnchor();

} // namespace zeb::service

BOOST_CLASS_EXPORT_KEY2(zeb::service::IServiceEndPoint, "{aea9abe4-0672-4c01-b8ba-30318b781b27}")
