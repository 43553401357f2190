#pragma once

// The commands that registries take subscribers with: from a client of the same node, and
// from another node's registry.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <memory>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/messaging/IMessage.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::service::detail {

struct AddSubscriberCmdTag {};
struct AddRemoteSubscriberCmdTag {};

template <class Tag> struct SubscriberCmdKey;
template <> struct SubscriberCmdKey<AddSubscriberCmdTag> {
    static constexpr const char* kKey = "{1F2255D4-1B86-452d-8EF3-99136FDA07EB}";
};
template <> struct SubscriberCmdKey<AddRemoteSubscriberCmdTag> {
    static constexpr const char* kKey = "{1D7C4123-5CC9-4339-B3D4-2B1883F8F1C0}";
};

// Asks a registry to add a subscriber: which service status events it wants and where they
// are to be dispatched.
template <class Tag>
class SubscriberCmd : public zeb::memory::SmallObject<4096>, public zeb::messaging::IMessage {
public:
    SubscriberCmd() = default;
    SubscriberCmd(const std::shared_ptr<zeb::events::IEventSubscription>& spSubscription,
                  const std::shared_ptr<zeb::events::IEventDispatcher>& spDispatcher)
        : m_spSubscription(spSubscription), m_spDispatcher(spDispatcher) {}
    SubscriberCmd(const SubscriberCmd& other)
        : zeb::memory::SmallObject<4096>(), zeb::messaging::IMessage(),
          m_spSubscription(other.m_spSubscription), m_spDispatcher(other.m_spDispatcher) {}
    SubscriberCmd& operator=(const SubscriberCmd&) = delete;

    const std::shared_ptr<zeb::events::IEventSubscription>& getSubscription() const {
        return m_spSubscription;
    }
    const std::shared_ptr<zeb::events::IEventDispatcher>& getDispatcher() const { return m_spDispatcher; }

    // The IMessage part (empty), the subscription, the dispatcher; both as shared pointers.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = SubscriberCmdKey<Tag>::kKey;

private:
    std::shared_ptr<zeb::events::IEventSubscription> m_spSubscription;
    std::shared_ptr<zeb::events::IEventDispatcher> m_spDispatcher;
};

using AddSubscriberCmd = SubscriberCmd<AddSubscriberCmdTag>;
using AddRemoteSubscriberCmd = SubscriberCmd<AddRemoteSubscriberCmdTag>;

int subscriberCmdExportAnchor();
inline const int kSubscriberCmdExportAnchor = subscriberCmdExportAnchor();

} // namespace zeb::service::detail

BOOST_CLASS_EXPORT_KEY2(zeb::service::detail::SubscriberCmd<zeb::service::detail::AddSubscriberCmdTag>,
                        "{1F2255D4-1B86-452d-8EF3-99136FDA07EB}")
BOOST_CLASS_EXPORT_KEY2(zeb::service::detail::SubscriberCmd<zeb::service::detail::AddRemoteSubscriberCmdTag>,
                        "{1D7C4123-5CC9-4339-B3D4-2B1883F8F1C0}")
