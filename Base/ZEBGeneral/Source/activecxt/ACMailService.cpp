#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/activecxt/InvocationMessage.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"

namespace zeb::activecxt::detail {

ACMailService::ACMailService(zeb::events::IEventService* pEventService, zeb::mail::IPostOffice* pPostOffice,
                             zeb::mail::IMailEventFactory* pMailEventFactory,
                             zeb::memory::IMemoryPool* pMemoryPool)
    : m_pEventService(pEventService), m_pPostOffice(pPostOffice), m_pMailEventFactory(pMailEventFactory),
      m_pMemoryPool(pMemoryPool) {
    zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pPostOffice, "pPostOffice", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pMailEventFactory, "pMailEventFactory", __FILE__, __LINE__);
    m_handlers.reserve(5);
    m_pEventService->addHandler(this);
}

// The context tears its services down together: the filters are released without being
// withdrawn from the event service.
ACMailService::~ACMailService() = default;

void ACMailService::sendMail(Message& message) {
    m_pPostOffice->sendMail(message);
}
void ACMailService::sendMail(const ProcessIdent& receiver, Message& message) {
    m_pPostOffice->sendMail(receiver, message);
}
bool ACMailService::sendMailTimeout(Message& message, std::int32_t ms) {
    return m_pPostOffice->sendMailTimeout(message, ms);
}
bool ACMailService::sendMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) {
    return m_pPostOffice->sendMailTimeout(receiver, message, ms);
}
void ACMailService::sendUrgentMail(Message& message) {
    m_pPostOffice->sendUrgentMail(message);
}
void ACMailService::sendUrgentMail(const ProcessIdent& receiver, Message& message) {
    m_pPostOffice->sendUrgentMail(receiver, message);
}
bool ACMailService::sendUrgentMailTimeout(Message& message, std::int32_t ms) {
    return m_pPostOffice->sendUrgentMailTimeout(message, ms);
}
bool ACMailService::sendUrgentMailTimeout(const ProcessIdent& receiver, Message& message, std::int32_t ms) {
    return m_pPostOffice->sendUrgentMailTimeout(receiver, message, ms);
}
bool ACMailService::trySendMail(Message& message) {
    return m_pPostOffice->trySendMail(message);
}
bool ACMailService::trySendMail(const ProcessIdent& receiver, Message& message) {
    return m_pPostOffice->trySendMail(receiver, message);
}
bool ACMailService::trySendUrgentMail(Message& message) {
    return m_pPostOffice->trySendUrgentMail(message);
}
bool ACMailService::trySendUrgentMail(const ProcessIdent& receiver, Message& message) {
    return m_pPostOffice->trySendUrgentMail(receiver, message);
}

void ACMailService::addMailHandler(zeb::mail::IMailHandler* h) {
    zeb::assert::assertNotNull(h, "h", __FILE__, __LINE__);
    // Always through the queue, also from the context's own thread.
    m_pEventService->dispatch(zeb::events::EventPtr(new (m_pMemoryPool) AddMailHandlerEvent(h)));
}

void ACMailService::removeMailHandler(zeb::mail::IMailHandler* h) {
    m_pEventService->dispatch(zeb::events::EventPtr(new (m_pMemoryPool) RemoveMailHandlerEvent(h)));
}

void ACMailService::handle(const AddMailHandlerEvent& event) {
    auto spFilter = std::make_shared<MailHandlerFilter>(event.handler());
    m_handlers.push_back(spFilter);
    m_pEventService->addHandler(spFilter.get());
}

void ACMailService::handle(const RemoveMailHandlerEvent& event) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [&event](const std::shared_ptr<MailHandlerFilter>& spFilter) {
                               return spFilter->target() == event.handler();
                           });
    if (it == m_handlers.end()) {
        return;
    }
    m_pEventService->removeHandler(it->get());
    m_handlers.erase(it);
}

void ACMailService::handleMail() {
    ++m_mailCount;
    if (m_mail.getMsgId() == InvocationMessage::kMessageId) {
        return;
    }
    zeb::events::EventPtr spEvent;
    try {
        spEvent = zeb::events::EventPtr(m_pMailEventFactory->create(m_mail, m_pMemoryPool));
    } catch (const zeb::mail::NotSupportedMailTypeException&) {
        // One stray mail must not end the context's loop: it is reported and dropped, and the
        // context goes on with its other mails and events.
        ++m_unknownMailCount;
        ZEB_ASSERT_FORMAT("Mail with message ID %d not supported, dropped by %s",
                          static_cast<int>(m_mail.getMsgId()), "ACMailService");
        return;
    }
    m_pEventService->dispatch(spEvent);
}

std::int32_t ACMailService::receiveAndDispatch() {
    m_pPostOffice->receiveMail(m_mail);
    handleMail();
    return dispatchPending() + 1;
}

std::int32_t ACMailService::dispatchPending() {
    std::int32_t count = 0;
    while (m_pPostOffice->tryReceiveMail(m_mail)) {
        handleMail();
        ++count;
    }
    return count;
}

std::int32_t ACMailService::discardMails() {
    m_pPostOffice->receiveMail(m_mail);
    ++m_mailCount;
    std::int32_t count = 1;
    while (m_pPostOffice->tryReceiveMail(m_mail)) {
        ++m_mailCount;
        ++count;
    }
    return count;
}

} // namespace zeb::activecxt::detail
