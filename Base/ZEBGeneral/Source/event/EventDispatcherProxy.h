#pragma once

// A serialisable dispatcher proxy that names its node by module number. Registered for
// serialisation; the system makes none itself.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::events::detail {

class EventDispatcherProxy : public IEventDispatcher {
public:
    // Asserts the bound dispatcher not null ("pEventDispatcher"). Module number and id are
    // filled only by loading.
    explicit EventDispatcherProxy(IEventDispatcher* pEventDispatcher);

    // Sends the event, wrapped for the dispatcher id, to the node of the module number through
    // the bound dispatcher.
    void dispatch(const EventPtr& spEvent) override;

    std::int32_t moduleNumber() const { return m_moduleNumber; }
    std::int32_t dispatcherId() const { return m_dispatcherId; }

    // Base part (empty), dispatcher id, module number.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // The dispatcher that loaded proxies are bound to; none at start, so that a received
    // proxy cannot be loaded until somebody sets it.
    static void setLoadingDispatcher(IEventDispatcher* pEventDispatcher);
    static IEventDispatcher* loadingDispatcher();

    static constexpr const char* kExportKey = "{3792BE49-FC48-48e6-AE39-51F4E4C3AD88}";

private:
    std::int32_t m_moduleNumber = 0;
    std::int32_t m_dispatcherId = 0;
    IEventDispatcher* m_pEventDispatcher;
};

int eventDispatcherProxyExportAnchor();
inline const int kEventDispatcherProxyExportAnchor = eventDispatcherProxyExportAnchor();

} // namespace zeb::events::detail

namespace boost::serialization {
// Loaded objects are built around the process-wide loading dispatcher.
template <class Archive>
inline void load_construct_data(Archive&, zeb::events::detail::EventDispatcherProxy* p, unsigned int) {
    ::new (p) zeb::events::detail::EventDispatcherProxy(
        zeb::events::detail::EventDispatcherProxy::loadingDispatcher());
}
} // namespace boost::serialization

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::EventDispatcherProxy, "{3792BE49-FC48-48e6-AE39-51F4E4C3AD88}")
