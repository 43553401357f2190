#pragma once

// The announcement that a service of kind S is available, with its end point. Each kind
// travels under an export key of its own: give it with ZEB_SERVICE_AVAILABLE_EVENT_KEY in
// the service's header and ZEB_SERVICE_AVAILABLE_EVENT_EXPORT in one of its source files.
//
//   ZEB_SERVICE_AVAILABLE_EVENT_KEY(my::FleetService, "{64406423-6603-4f49-99ce-3cb3dc5dca9f}")
//   ZEB_SERVICE_AVAILABLE_EVENT_EXPORT(my::FleetService)   // in FleetService.cpp

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"

namespace zeb::service {

// The export key of ServiceAvailableEvent<S>; every service kind specialises it.
template <class S> struct ServiceAvailableEventKey;

template <class S> class ServiceAvailableEvent : public ServiceStatusEvent {
public:
    ServiceAvailableEvent() = default;
    explicit ServiceAvailableEvent(const ServiceEndPointPtr& spEndPoint) : m_spEndPoint(spEndPoint) {}
    ServiceAvailableEvent(const ServiceAvailableEvent&) = default;
    ZEB_EVENT_CHAIN(ServiceAvailableEvent, ServiceStatusEvent)

    const ServiceEndPointPtr& getServiceEndPoint() const { return m_spEndPoint; }

    // The ServiceStatusEvent part, then the end point as a shared pointer.
    template <class A> void save(A& archive, unsigned int) const {
        archive << boost::serialization::base_object<ServiceStatusEvent>(*this);
        archive << m_spEndPoint;
    }
    template <class A> void load(A& archive, unsigned int) {
        archive >> boost::serialization::base_object<ServiceStatusEvent>(*this);
        archive >> m_spEndPoint;
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = ServiceAvailableEventKey<S>::kKey;

private:
    ServiceEndPointPtr m_spEndPoint;
};

namespace detail {
// Enters the base relations of the service-availability events.
template <class S> int registerServiceAvailableEvent() {
    boost::serialization::void_cast_register<ServiceAvailableEvent<S>, ServiceStatusEvent>();
    boost::serialization::void_cast_register<ServiceStatusEvent, zeb::events::Event>();
    return 0;
}
} // namespace detail

} // namespace zeb::service

// At global scope in the service's header.
#define ZEB_SERVICE_AVAILABLE_EVENT_KEY(S, KEY)                                                              \
    template <> struct zeb::service::ServiceAvailableEventKey<S> {                                           \
        static constexpr const char* kKey = KEY;                                                             \
    };                                                                                                       \
    BOOST_CLASS_EXPORT_KEY2(zeb::service::ServiceAvailableEvent<S>, KEY)

// At global scope in one source file of the service, after SerializationExport.h.
#define ZEB_SERVICE_AVAILABLE_EVENT_EXPORT(S)                                                                \
    BOOST_CLASS_EXPORT_IMPLEMENT(zeb::service::ServiceAvailableEvent<S>)                                     \
    namespace {                                                                                              \
    [[maybe_unused]] const int ZEB_SERVICE_AVAILABLE_EVENT_CAT(g_serviceAvailableEvent, __LINE__) =          \
        ::zeb::service::detail::registerServiceAvailableEvent<S>();                                          \
    }
#define ZEB_SERVICE_AVAILABLE_EVENT_CAT2(a, b) a##b
#define ZEB_SERVICE_AVAILABLE_EVENT_CAT(a, b) ZEB_SERVICE_AVAILABLE_EVENT_CAT2(a, b)
