#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/event/Event.h"

namespace zeb::mail {

// A process mail delivered as an event: a copy of the whole mail, position word included.
class MailEvent : public zeb::events::Event {
public:
    MailEvent(std::int32_t priority, std::int32_t messageId, const ZEBMail& mail);
    ZEB_EVENT_CHAIN(MailEvent, zeb::events::Event)

    const ZEBMail& mail() const { return m_mail; }

protected:
    ZEBMail& mutableMail() { return m_mail; }

private:
    ZEBMail m_mail;
};

} // namespace zeb::mail
