#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::mail {

NotSupportedMailTypeException::NotSupportedMailTypeException(const char* file, int line, const ZEBMail& mail)
    : BaseException(file, line, "Mail type not supported"), m_mail(mail) {}

void NotSupportedMailTypeException::describe(zeb::exception::MessageBuilder& builder) const {
    BaseException::describe(builder);
    builder << "Mail with message ID " << static_cast<long>(m_mail.getMsgId()) << " not supported.";
}

MailEvent* ExceptionalFactoryErrorPolicy::onUnknownType(const ZEBMail& mail) {
    ZEB_THROW(NotSupportedMailTypeException, mail);
}

SingletonMailEventFactory* SingletonMailEventFactory::instance() {
    static std::atomic<SingletonMailEventFactory*> s_instance{nullptr};
    return &createOnce(s_instance, [] { return new SingletonMailEventFactory(); });
}

} // namespace zeb::mail
