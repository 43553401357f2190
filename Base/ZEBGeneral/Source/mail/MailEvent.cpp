#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::mail {

MailEvent::MailEvent(std::int32_t priority, std::int32_t messageId, const ZEBMail& mail)
    : Event(priority, messageId), m_mail(mail) {}

} // namespace zeb::mail
