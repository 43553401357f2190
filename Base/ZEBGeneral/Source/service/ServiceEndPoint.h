#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <memory>

#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::service::detail {

// The addresses of one active context. Immutable once made; shared among the registry, the
// service and its clients. Checks nothing: a null dispatcher or an empty message end point
// is kept and written as it is.
class ServiceEndPoint : public IServiceEndPoint {
public:
    // As read from an archive before its members.
    ServiceEndPoint() = default;
    // The dispatcher is not owned.
    ServiceEndPoint(zeb::events::IEventDispatcher* pDispatcher,
                    const std::shared_ptr<zeb::messaging::IMessageEndPoint>& spMessageEndPoint)
        : m_pEventDispatcher(pDispatcher), m_spMessageEndPoint(spMessageEndPoint) {}
    ~ServiceEndPoint() override;
    ServiceEndPoint(const ServiceEndPoint&) = delete;
    ServiceEndPoint& operator=(const ServiceEndPoint&) = delete;

    zeb::events::IEventDispatcher* getEventDispatcher() const override { return m_pEventDispatcher; }
    const std::shared_ptr<zeb::messaging::IMessageEndPoint>& getMessageEndPoint() const override {
        return m_spMessageEndPoint;
    }

    // The IServiceEndPoint part (empty), the dispatcher as a polymorphic pointer, the message
    // end point as a shared pointer.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{644ad716-4fad-426f-a10c-489622941572}";

private:
    zeb::events::IEventDispatcher* m_pEventDispatcher = nullptr;
    std::shared_ptr<zeb::messaging::IMessageEndPoint> m_spMessageEndPoint;
    // A dispatcher that loading made and nobody else took: released with the end point, so
    // that every end point read from the network does not leave one behind.
    bool m_ownsEventDispatcher = false;
};

int serviceEndPointImplExportAnchor();
inline const int kServiceEndPointImplExportAnchor = serviceEndPointImplExportAnchor();

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_KEY2(zeb::service::detail::ServiceEndPoint, "{644ad716-4fad-426f-a10c-489622941572}")
