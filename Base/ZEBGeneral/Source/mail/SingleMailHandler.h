#pragma once

#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/event/SingleInheritanceLookupFilterPolicy.h"
#include "Base/ZEBGeneral/Source/mail/IMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::mail {

// The mail handler of one mail-event class E (a ZEBMailEvent): the component implements
// Handler<E>::handle, and events of other classes are declined.
template <class E, class FilterPolicy = zeb::events::SingleInheritanceLookupFilterPolicy<E, MailEvent>>
class SingleMailHandler : public IMailHandler, public zeb::events::Handler<E> {
public:
    bool handleMail(MailEvent& event) override {
        if (!FilterPolicy::accept(event)) {
            return false;
        }
        static_cast<zeb::events::Handler<E>*>(this)->handle(static_cast<const E&>(event));
        return true;
    }
};

} // namespace zeb::mail
