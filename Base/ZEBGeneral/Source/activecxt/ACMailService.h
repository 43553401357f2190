#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/activecxt/ContextServiceEvents.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventHandlerFilter.h"
#include "Base/ZEBGeneral/Source/mail/IMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::events {
class IEventService;
}

namespace zeb::mail {
class IMailEventFactory;
}

namespace zeb::activecxt::detail {

struct MailHandlerCall {
    static bool call(zeb::mail::IMailHandler& h, const zeb::mail::MailEvent& event) {
        // Mail handlers take the event as modifiable; the queue holds the only reference
        // that matters and nobody else reads it meanwhile.
        return h.handleMail(const_cast<zeb::mail::MailEvent&>(event));
    }
};

using MailHandlerFilter =
    zeb::events::EventHandlerFilter<zeb::mail::IMailHandler, zeb::mail::MailEvent, MailHandlerCall>;
using AddMailHandlerEvent = AddHandlerEvent<zeb::mail::IMailHandler>;
using RemoveMailHandlerEvent = RemoveHandlerEvent<zeb::mail::IMailHandler>;

// Joins the context's mailbox to its event queue: in the context's thread it takes the mails,
// turns each into a mail event and queues it; mail handlers receive the events from the
// queue. Sending goes out through the context thread's post office, as its process.
class ACMailService
    : public zeb::mail::IMailService,
      public zeb::events::EventHandler<zeb::util::TypeList<AddMailHandlerEvent, RemoveMailHandlerEvent>> {
public:
    ACMailService(zeb::events::IEventService* pEventService, zeb::mail::IPostOffice* pPostOffice,
                  zeb::mail::IMailEventFactory* pMailEventFactory, zeb::memory::IMemoryPool* pMemoryPool);
    ~ACMailService() override;
    ACMailService(const ACMailService&) = delete;
    ACMailService& operator=(const ACMailService&) = delete;

    void sendMail(Message& message) override;
    void sendMail(const ProcessIdent& receiver, Message& message) override;
    bool sendMailTimeout(Message& message, std::int32_t ms) override;
    bool sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override;
    void sendUrgentMail(Message& message) override;
    void sendUrgentMail(const ProcessIdent& receiver, Message& message) override;
    bool sendUrgentMailTimeout(Message& message, std::int32_t ms) override;
    bool sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) override;
    bool trySendMail(Message& message) override;
    bool trySendMail(const ProcessIdent& receiver, Message& message) override;
    bool trySendUrgentMail(Message& message) override;
    bool trySendUrgentMail(const ProcessIdent& receiver, Message& message) override;

    void addMailHandler(zeb::mail::IMailHandler* h) override;
    void removeMailHandler(zeb::mail::IMailHandler* h) override;

    // Context thread only. Waits for one mail, then takes all that are waiting; the count.
    virtual std::int32_t receiveAndDispatch();
    // Takes what is waiting without waiting; the count (0 for an empty mailbox).
    virtual std::int32_t dispatchPending();
    // Waits for one mail and throws it and all waiting ones away; the count.
    virtual std::int32_t discardMails();

    std::int32_t mailCount() const { return m_mailCount; }
    // Mails dropped because no mail event exists for their message id.
    std::int32_t unknownMailCount() const { return m_unknownMailCount; }
    std::size_t handlerCount() const { return m_handlers.size(); }

protected:
    void handle(const AddMailHandlerEvent& event) override;
    void handle(const RemoveMailHandlerEvent& event) override;

private:
    void handleMail();

    zeb::events::IEventService* m_pEventService;
    zeb::mail::IPostOffice* m_pPostOffice;
    zeb::mail::IMailEventFactory* m_pMailEventFactory;
    zeb::memory::IMemoryPool* m_pMemoryPool;
    std::vector<std::shared_ptr<MailHandlerFilter>> m_handlers;
    std::int32_t m_mailCount = 0;
    std::int32_t m_unknownMailCount = 0;
    ZEBMail m_mail;
};

} // namespace zeb::activecxt::detail
