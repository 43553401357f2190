#pragma once

// Subscriptions that travel to the registries of other nodes: the subscribed types go by
// their export keys and are turned back into type identities on arrival.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/serialization/SerializationException.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::exception {

// A subscription names an event type this program does not know. Its text is the location,
// " . ", the type text and ".".
class UnregisteredTypeException : public SerializationException {
public:
    UnregisteredTypeException(const char* file, int line, const std::string& typeText)
        : BaseException(file, line, ""), SerializationException(file, line, ""), m_typeText(typeText) {}
    void describe(MessageBuilder& builder) const override;
    const std::string& typeText() const { return m_typeText; }

private:
    std::string m_typeText;
};

} // namespace zeb::exception

namespace zeb::events::detail {

// The export key of an event class as registered with the serialization library.
template <class E> const char* exportKeyOf() {
    return E::kExportKey;
}

class SerializableSingleEventSubcription : public IRemoteEventSubscription {
public:
    SerializableSingleEventSubcription() = default;
    // Takes the inner subscription.
    SerializableSingleEventSubcription(IEventSubscription* pInner, const std::string& key)
        : m_key(key), m_spInner(pInner) {}
    template <class E> static SerializableSingleEventSubcription* of() {
        return new SerializableSingleEventSubcription(new SingleEventSubscription<E>(), exportKeyOf<E>());
    }

    bool matches(const Event& event) const override { return m_spInner && m_spInner->matches(event); }
    const std::string& key() const { return m_key; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    // UnregisteredTypeException when the key names no registered class.
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{7BF0047A-3C0F-40ea-8554-50A2F463C164}";

private:
    std::string m_key;
    std::shared_ptr<IEventSubscription> m_spInner;
};

class SerializableMultiEventSubscription : public IRemoteEventSubscription {
public:
    template <class E> void addType() {
        m_inner.add(zeb::util::TypeInfo(typeid(E)));
        m_keys.emplace_back(exportKeyOf<E>());
    }
    bool matches(const Event& event) const override { return m_inner.matches(event); }
    const std::vector<std::string>& keys() const { return m_keys; }
    const MultiEventSubscriptionImpl& inner() const { return m_inner; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    // Keeps the known types; UnregisteredTypeException when none is known.
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{ea544c6a-4544-4a68-89fe-30fe4b3af713}";

private:
    MultiEventSubscriptionImpl m_inner;
    std::vector<std::string> m_keys;
};

int serializableSubscriptionsExportAnchor();
inline const int kSerializableSubscriptionsExportAnchor = serializableSubscriptionsExportAnchor();

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::SerializableSingleEventSubcription,
                        "{7BF0047A-3C0F-40ea-8554-50A2F463C164}")
BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::SerializableMultiEventSubscription,
                        "{ea544c6a-4544-4a68-89fe-30fe4b3af713}")
