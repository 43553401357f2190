#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBGeneral/Source/datapoint/DatapointProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/IDatapointServer.h"
#include "Base/ZEBGeneral/Source/event/CommandEvent.h"

namespace zeb::events {
class IEventService;
}

namespace zeb::datapoint {

namespace detail {

// Brings a proxy's change notification into the thread of one event service. The notifier
// is itself the command that each change posts; once the proxy is gone (detach) a command
// still queued does nothing.
class ContextNotifier : public zeb::events::ICommand, public std::enable_shared_from_this<ContextNotifier> {
public:
    ContextNotifier(zeb::events::IEventService& service, AbstractDatapointProxy& proxy,
                    void (*notify)(AbstractDatapointProxy&))
        : m_service(service), m_proxy(&proxy), m_notify(notify) {}

    // Any thread. In the service's own thread the subscribers hear at once, elsewhere a
    // command event (priority 2, id 0, no completion dispatcher) takes the news there.
    void changed();
    // Waits for a notification running in the service's thread (unless called from it).
    void detach();

    bool canExecute() override { return true; }
    void execute() override;
    zeb::events::IAsynchCompletionToken* getCompletionToken() override { return nullptr; }

private:
    bool inContext() const;

    zeb::events::IEventService& m_service;
    std::recursive_mutex m_lock;
    AbstractDatapointProxy* m_proxy;
    void (*m_notify)(AbstractDatapointProxy&);
};

// The proxy of one real datapoint of kind T whose subscribers are told in a context's thread.
template <class T> class EventDatapointProxy : public DatapointProxy<T, zeb::structure::NoDelete> {
    using Base = DatapointProxy<T, zeb::structure::NoDelete>;

public:
    EventDatapointProxy(T* real, zeb::events::IEventService& service)
        : Base(real), m_notifier(std::make_shared<ContextNotifier>(service, *this, &notifyOf)) {}
    ~EventDatapointProxy() override {
        this->disconnect();
        m_notifier->detach();
    }

protected:
    void onRealDatapointChanged() override { m_notifier->changed(); }

private:
    static void notifyOf(AbstractDatapointProxy& proxy) {
        static_cast<EventDatapointProxy&>(proxy).notifyProxySubscribers();
    }

    std::shared_ptr<ContextNotifier> m_notifier;
};

} // namespace detail

// A datapoint server in front of a real one for the subscribers of one context: each real
// datapoint is handed out as a proxy (owned by this server, one per real datapoint) whose
// subscribers are told of changes in the thread of the context's event service. A change
// made in that thread is told at once; one made elsewhere arrives as a command event.
// Vector datapoints and groups, which cannot be subscribed, are the real server's own.
class EventDatapointServerProxy : public IDatapointServer {
public:
    EventDatapointServerProxy(IDatapointServer& realServer, zeb::events::IEventService& eventService);
    ~EventDatapointServerProxy() override;
    EventDatapointServerProxy(const EventDatapointServerProxy&) = delete;
    EventDatapointServerProxy& operator=(const EventDatapointServerProxy&) = delete;

    bool supportsGroup(const GroupConfig& config) const override;
    bool supports(const DatapointConfig& config) const override;

    LongDatapoint* getLong(const DatapointConfig& config) override;
    FloatDatapoint* getFloat(const DatapointConfig& config) override;
    BoolDatapoint* getBool(const DatapointConfig& config) override;
    StringDatapoint* getString(const DatapointConfig& config) override;
    StringUCDatapoint* getStringUC(const DatapointConfig& config) override;
    WordDatapoint* getWord(const DatapointConfig& config) override;
    DWordDatapoint* getDWord(const DatapointConfig& config) override;
    DoubleDatapoint* getDouble(const DatapointConfig& config) override;

    LongVectorDatapoint* getLongVector(const VectorDatapointConfig& config) override;
    FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig& config) override;
    BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig& config) override;
    WordVectorDatapoint* getWordVector(const VectorDatapointConfig& config) override;
    DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig& config) override;
    DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig& config) override;

    IGroup* getGroup(const GroupConfig& config) override;

    IDatapointServer& getRealServer() const { return m_realServer; }
    zeb::events::IEventService& getEventService() const { return m_eventService; }

private:
    template <class T> T* proxyFor(T* real);

    IDatapointServer& m_realServer;
    zeb::events::IEventService& m_eventService;
    std::mutex m_lock;
    std::map<const Datapoint*, std::unique_ptr<Datapoint>> m_proxies;
};

// Both pointers are asserted not null ("pRealServer", "pEventService").
std::unique_ptr<EventDatapointServerProxy>
createEventDatapointServerProxy(IDatapointServer* pRealServer, zeb::events::IEventService* pEventService);

} // namespace zeb::datapoint
