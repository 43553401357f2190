#pragma once

#include <cstdint>
#include <type_traits>

#include "Base/ZEBGeneral/Source/behavior/Visitable.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"

namespace zeb::datapoint {

class Datapoint;

// Told of every change of a subscribed datapoint, on the thread that made the change and
// while the datapoint's subscriber list is locked: keep notify short.
class IDatapointSubscriber {
public:
    virtual ~IDatapointSubscriber() = default;
    virtual void notify(Datapoint& datapoint) = 0;
};

// A request to subscribe. The flags come first in the record, then the subscriber; callers
// pass (false, true).
class DatapointSubscription {
public:
    DatapointSubscription(IDatapointSubscriber* subscriber, std::uint8_t firstFlag, std::uint8_t secondFlag)
        : m_firstFlag(firstFlag), m_secondFlag(secondFlag), m_subscriber(subscriber) {}

    IDatapointSubscriber* getSubscriber() const { return m_subscriber; }
    std::uint8_t getFirstFlag() const { return m_firstFlag; }
    std::uint8_t getSecondFlag() const { return m_secondFlag; }

private:
    std::uint8_t m_firstFlag;
    std::uint8_t m_secondFlag;
    IDatapointSubscriber* m_subscriber;
};

// Base of all datapoints.
class Datapoint : public zeb::behavior::Visitable<> {
public:
    ~Datapoint() override = default;

    // accept (constant and changeable visitor) come from Visitable.
    virtual const DatapointConfig& getConfig() const = 0;
    // Adds the subscriber once; a null subscriber is an assertion failure. No notification
    // is made at once.
    virtual void subscribe(const DatapointSubscription& subscription) = 0;
    // Nothing happens when the subscriber is not listed.
    virtual void unsubscribe(IDatapointSubscriber* subscriber) = 0;
    virtual bool isIndexed() const = 0;

protected:
    // Offers the datapoint to the visitor as each class of the chain in turn, most derived
    // first, stopping at the first the visitor handles.
    template <class... Chain, class Self>
    static void dispatchVisit(Self& self, zeb::behavior::IVisitor& visitor) {
        constexpr bool isConst = std::is_const_v<Self>;
        bool done = (tryAs<Chain, isConst>(self, visitor) || ...);
        if (!done) {
            using Base = std::conditional_t<isConst, const Datapoint, Datapoint>;
            if (!tryVisit<Base>(static_cast<Base&>(self), visitor)) {
                zeb::behavior::DefaultUnknownPolicy::onUnknown(self, visitor);
            }
        }
    }

private:
    template <class T, bool isConst, class Self>
    static bool tryAs(Self& self, zeb::behavior::IVisitor& visitor) {
        using Target = std::conditional_t<isConst, const T, T>;
        return tryVisit<Target>(static_cast<Target&>(self), visitor);
    }
};

} // namespace zeb::datapoint
