#pragma once

namespace zeb::mail {

class MailEvent;

// Receives the mail events of one kind.
class IMailHandler {
public:
    virtual ~IMailHandler() = default;
    // True when the handler took the event.
    virtual bool handleMail(MailEvent& event) = 0;
};

} // namespace zeb::mail
