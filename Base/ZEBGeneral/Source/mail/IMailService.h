#pragma once

#include "Base/ZEBGeneral/Source/mail/IPostOffice.h"

namespace zeb::mail {

class IMailHandler;

// The mail side of an active context: sends as the context's process and hands the mails
// that reach the context to the registered mail handlers, as mail events in the context's
// thread.
class IMailService : public IMailSenderOffice {
public:
    ~IMailService() override = default;
    // Any thread; the change takes effect when the context's thread reaches it.
    virtual void addMailHandler(IMailHandler* h) = 0;
    virtual void removeMailHandler(IMailHandler* h) = 0;
};

} // namespace zeb::mail
