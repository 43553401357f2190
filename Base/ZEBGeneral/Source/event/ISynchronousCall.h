#pragma once

// A blocking request/reply call over one-way events. The caller sends the request, wrapped
// with a call id and a reply-to dispatcher, and sleeps on an OS event until the matching
// reply has been handled on its event service's thread or the time-out has passed.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/DeveloperLog.h"
#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::events {

namespace detail {

// An event that arrived from another node learns where it came from (never serialised):
// the receiving side stamps it before delivery.
class IOriginAware {
public:
    virtual void setOrigin(const zeb::kvtnet::service::AddressPtr& spOrigin) = 0;
    virtual ~IOriginAware() = default;
};

// The node a dispatcher leads to; null for a dispatcher of this node.
zeb::kvtnet::service::AddressPtr nodeOfDispatcher(const IEventDispatcher* pDispatcher);

template <class Req> class RequestEventD : public Req {
public:
    RequestEventD() = default;
    explicit RequestEventD(const Req& request) : Req(request) {}
    RequestEventD(const RequestEventD&) = default;
    // The chain overrides, written out: the shared macro does not reach into a dependent base.
    bool implementsSingleInheritance() const override { return typeid(*this) == typeid(RequestEventD); }
    int inheritanceDistance(const zeb::util::TypeInfo& t) const override {
        if (t == zeb::util::TypeInfo(typeid(RequestEventD))) {
            return 0;
        }
        const int d = Req::inheritanceDistance(t);
        return d >= 0 ? d + 1 : -1;
    }
    EventPtr clone(zeb::memory::IMemoryPool* pool = nullptr) const override {
        return EventPtr(new (pool) RequestEventD(*this));
    }
    bool implementsClone() const override { return typeid(*this) == typeid(RequestEventD); }
    void accept(zeb::behavior::IVisitor& visitor) const override {
        if (!Event::template tryVisit<const RequestEventD>(*this, visitor)) {
            Req::accept(visitor);
        }
    }
    void accept(zeb::behavior::IVisitor& visitor) override {
        if (!Event::template tryVisit<RequestEventD>(*this, visitor)) {
            Req::accept(visitor);
        }
    }

    std::int32_t id() const { return m_id; }
    void setId(std::int32_t id) { m_id = id; }
    const std::shared_ptr<IEventDispatcher>& replyTo() const { return m_spReplyTo; }
    void setReplyTo(const std::shared_ptr<IEventDispatcher>& spReplyTo) { m_spReplyTo = spReplyTo; }

    template <class A> void save(A& archive, unsigned int) const {
        archive << boost::serialization::base_object<Req>(*this);
        IEventDispatcher* pReplyTo = m_spReplyTo.get();
        archive << pReplyTo;
        archive << m_id;
    }
    template <class A> void load(A& archive, unsigned int) {
        archive >> boost::serialization::base_object<Req>(*this);
        IEventDispatcher* pReplyTo = nullptr;
        archive >> pReplyTo;
        m_spReplyTo.reset(pReplyTo);
        archive >> m_id;
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::int32_t m_id = 0;
    std::shared_ptr<IEventDispatcher> m_spReplyTo;
};

template <class Rsp> class ReplyEventD : public Rsp, public IOriginAware {
public:
    ReplyEventD() = default;
    ReplyEventD(const Rsp& response, std::int32_t id) : Rsp(response), m_id(id) {}
    ReplyEventD(const ReplyEventD&) = default;
    // The chain overrides, written out: the shared macro does not reach into a dependent base.
    bool implementsSingleInheritance() const override { return typeid(*this) == typeid(ReplyEventD); }
    int inheritanceDistance(const zeb::util::TypeInfo& t) const override {
        if (t == zeb::util::TypeInfo(typeid(ReplyEventD))) {
            return 0;
        }
        const int d = Rsp::inheritanceDistance(t);
        return d >= 0 ? d + 1 : -1;
    }
    EventPtr clone(zeb::memory::IMemoryPool* pool = nullptr) const override {
        return EventPtr(new (pool) ReplyEventD(*this));
    }
    bool implementsClone() const override { return typeid(*this) == typeid(ReplyEventD); }
    void accept(zeb::behavior::IVisitor& visitor) const override {
        if (!Event::template tryVisit<const ReplyEventD>(*this, visitor)) {
            Rsp::accept(visitor);
        }
    }
    void accept(zeb::behavior::IVisitor& visitor) override {
        if (!Event::template tryVisit<ReplyEventD>(*this, visitor)) {
            Rsp::accept(visitor);
        }
    }

    std::int32_t id() const { return m_id; }
    void setOrigin(const zeb::kvtnet::service::AddressPtr& spOrigin) override { m_spOrigin = spOrigin; }
    const zeb::kvtnet::service::AddressPtr& origin() const { return m_spOrigin; }

    template <class A> void save(A& archive, unsigned int) const {
        archive << boost::serialization::base_object<Rsp>(*this);
        archive << m_id;
    }
    template <class A> void load(A& archive, unsigned int) {
        archive >> boost::serialization::base_object<Rsp>(*this);
        archive >> m_id;
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::int32_t m_id = 0;
    zeb::kvtnet::service::AddressPtr m_spOrigin;
};

} // namespace detail

template <class Req, class Rsp> class ISynchronousCall {
public:
    // BaseException "wrong type." when the request is not a Req; RequestTimeoutException
    // "Timed out waiting for event reply" when no reply comes in time.
    virtual boost::intrusive_ptr<Rsp> call(IEventDispatcher& target, const EventPtr& spRequest) = 0;
    // Sends the response back to the caller of the request (the wrapper received).
    virtual void reply(const Req& request, const EventPtr& spResponse) = 0;

protected:
    ~ISynchronousCall() = default;
};

template <class Req, class Rsp, int TimeoutMs>
class SynchronousCall : public ISynchronousCall<Req, Rsp>,
                        public EventHandler<zeb::util::TypeList<detail::ReplyEventD<Rsp>>> {
public:
    SynchronousCall(IEventService* pEventService, IEventDispatcherProxyFactory* pProxyFactory,
                    zeb::thread::IOsEventPool* pOsEventPool)
        : m_pEventService(pEventService), m_pProxyFactory(pProxyFactory), m_pOsEventPool(pOsEventPool) {
        m_pEventService->addHandler(this);
    }
    virtual ~SynchronousCall() {
        try {
            m_pEventService->removeHandler(this);
            // From a foreign thread the removal is only queued: wait until the context has
            // taken it, or a reply still in its queue would reach this call after it is gone.
            const zeb::thread::IThread* pThread = m_pEventService->thread();
            if (pThread != nullptr && !pThread->isCurrentThread()) {
                m_pEventService->dispatchAndWait(EventPtr(new detail::NullEvent()));
            }
        } catch (...) {
        }
    }
    SynchronousCall(const SynchronousCall&) = delete;
    SynchronousCall& operator=(const SynchronousCall&) = delete;

    // Not from the thread of the event service: that thread could never handle the reply.
    boost::intrusive_ptr<Rsp> call(IEventDispatcher& target, const EventPtr& spRequest) override {
        const Req* pRequest = dynamic_cast<const Req*>(spRequest.get());
        if (pRequest == nullptr) {
            throw zeb::exception::BaseException(__FILE__, __LINE__, "wrong type.");
        }
        boost::intrusive_ptr<detail::RequestEventD<Req>> spWrapper(new detail::RequestEventD<Req>(*pRequest));
        spWrapper->setReplyTo(m_pProxyFactory->createProxy(m_pEventService));

        zeb::thread::PooledOsEvent osEvent(*m_pOsEventPool);
        osEvent->reset();
        PendingCall pending;
        pending.pEvent = osEvent.get();
        pending.spNode = detail::nodeOfDispatcher(&target);
        const std::int32_t id = nextId();
        {
            std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
            spWrapper->setId(id);
            m_pending[id] = &pending;
        }
        // The entry must never outlive the caller's stack.
        struct Erase {
            SynchronousCall& self;
            std::int32_t id;
            ~Erase() {
                std::lock_guard<zeb::thread::CriticalSection> lock(self.m_lock);
                self.m_pending.erase(id);
            }
        } erase{*this, id};

        m_pEventService->subscribe(&m_replySubscription);
        try {
            target.dispatch(spWrapper);
            osEvent->waitTimeout(static_cast<std::uint32_t>(TimeoutMs));
        } catch (...) {
            cancelReplySubscription();
            throw;
        }
        cancelReplySubscription();

        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_pending.erase(id);
        if (!pending.spReply) {
            ZEB_THROW(zeb::exception::RequestTimeoutException, "Timed out waiting for event reply");
        }
        return pending.spReply;
    }

    void reply(const Req& request, const EventPtr& spResponse) override {
        const auto* pRequest = dynamic_cast<const detail::RequestEventD<Req>*>(&request);
        zeb::assert::assertNotNull(pRequest, "pRequestEvent", __FILE__, __LINE__);
        if (pRequest == nullptr || !pRequest->replyTo()) {
            return;
        }
        const Rsp* pResponse = dynamic_cast<const Rsp*>(spResponse.get());
        zeb::assert::assertNotNull(pResponse, "pResponse", __FILE__, __LINE__);
        if (pResponse == nullptr) {
            return;
        }
        pRequest->replyTo()->dispatch(EventPtr(new detail::ReplyEventD<Rsp>(*pResponse, pRequest->id())));
    }

    // On the event service's thread. A reply counts only with the id of a waiting call and
    // from the node that call's request went to; anything else is dropped with a log line.
    void handle(const detail::ReplyEventD<Rsp>& event) override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        auto it = m_pending.find(event.id());
        if (it == m_pending.end()) {
            return;
        }
        PendingCall& pending = *it->second;
        const bool sameNode = (!pending.spNode && !event.origin()) ||
                              (pending.spNode && event.origin() && *pending.spNode == *event.origin());
        if (!sameNode) {
            writeDeveloperLog(ZEBString("SynchronousCall: reply from another node dropped"), 0);
            return;
        }
        if (pending.spReply) {
            return;
        }
        pending.spReply = boost::intrusive_ptr<Rsp>(new Rsp(static_cast<const Rsp&>(event)));
        pending.pEvent->set();
    }

    std::size_t pendingCount() {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        return m_pending.size();
    }

    // The id the next call will use minus one (test support).
    static std::int32_t lastId() {
        std::lock_guard<std::mutex> lock(idLock());
        return idCounter();
    }

private:
    // Made on the service's own thread inside a handler, the cancellation is refused; the
    // call then simply times out (replies are told apart by their ids anyway).
    void cancelReplySubscription() {
        try {
            m_pEventService->unsubscribe(&m_replySubscription);
        } catch (const zeb::exception::BaseException&) {
        }
    }

    struct PendingCall {
        zeb::thread::IOsEvent* pEvent = nullptr;
        boost::intrusive_ptr<Rsp> spReply;
        zeb::kvtnet::service::AddressPtr spNode;
    };

    static std::mutex& idLock() {
        static std::mutex lock;
        return lock;
    }
    static std::int32_t& idCounter() {
        static std::int32_t counter = 0;
        return counter;
    }
    static std::int32_t nextId() {
        std::lock_guard<std::mutex> lock(idLock());
        return ++idCounter();
    }

    SingleEventSubscription<detail::ReplyEventD<Rsp>> m_replySubscription;
    IEventService* m_pEventService;
    IEventDispatcherProxyFactory* m_pProxyFactory;
    zeb::thread::IOsEventPool* m_pOsEventPool;
    zeb::thread::CriticalSection m_lock;
    std::map<std::int32_t, PendingCall*> m_pending;
};

} // namespace zeb::events
