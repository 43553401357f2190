#pragma once

// Handler tables. A component lists the event types it handles, derives from
// EventHandler<TypeList<...>> and implements Handler<E>::handle for each of them; the event
// service then offers it every event through IEventHandler::handle, which routes the event
// to the function of its class or of its nearest handled base class.
//
//   class Registry : public EventHandler<zeb::util::TypeList<PublishEvent, CancelEvent>> {
//       void handle(const PublishEvent& e) override;
//       void handle(const CancelEvent& e) override;
//   };

#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"
#include "Base/ZEBGeneral/Source/event/MapDispatcher.h"
#include "Base/ZEBGeneral/Source/util/TypeList.h"

namespace zeb::events {

namespace detail {

// One node of the inheritance chain: a Handler<E> per type, each with its own table.
template <class... Ts> class HandlerChain;
template <> class HandlerChain<> {
protected:
    template <class Dispatcher> void registerHandlers(Dispatcher&) {}
};
template <class Head, class... Tail>
class HandlerChain<Head, Tail...> : public Handler<Head>, public HandlerChain<Tail...> {
protected:
    // Registers in list order, so the explicit types keep the list's order.
    template <class Dispatcher> void registerHandlers(Dispatcher& dispatcher) {
        dispatcher.template addHandler<Head>(static_cast<Handler<Head>*>(this));
        HandlerChain<Tail...>::registerHandlers(dispatcher);
    }
};

} // namespace detail

template <class TList, class Dispatcher = MapDispatcher<>> class MultiHandler;

template <class... Ts, class Dispatcher>
class MultiHandler<zeb::util::TypeList<Ts...>, Dispatcher> : public detail::HandlerChain<Ts...> {
public:
    MultiHandler() { this->registerHandlers(m_dispatcher); }
    MultiHandler(const MultiHandler&) = delete;
    MultiHandler& operator=(const MultiHandler&) = delete;
    virtual ~MultiHandler() = default;

    Dispatcher& dispatcher() { return m_dispatcher; }
    const Dispatcher& dispatcher() const { return m_dispatcher; }

private:
    Dispatcher m_dispatcher;
};

template <class TList, class Dispatcher = MapDispatcher<>>
class EventHandler : public IEventHandler, public MultiHandler<TList, Dispatcher> {
public:
    bool handle(const Event& event) override { return this->dispatcher().dispatch(event); }
    // Whether handle would run a function for the event (fills the caches like handle).
    bool canHandle(const Event& event) { return this->dispatcher().canHandle(event); }
};

} // namespace zeb::events
