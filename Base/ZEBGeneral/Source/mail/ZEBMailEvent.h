#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/mail/IMailEventCreator.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::mail {

// The mail event of message class M (a Message) under message id `id`: the mail copy and
// the message unpacked from it.
template <class M, std::int32_t id> class ZEBMailEvent : public MailEvent {
public:
    static constexpr std::int32_t kMessageId = id;

    // A mail of another id is a wrong creator registration: AssertEqualFailure<long>.
    ZEBMailEvent(std::int32_t priority, const ZEBMail& mail) : MailEvent(priority, id, mail) {
        zeb::assert::assertEqual<long>(mail.getMsgId(), static_cast<long>(id), "mail.getMsgId()", __FILE__,
                                       __LINE__);
        // Unpacks from the event's own copy, from its start whatever the caller's position.
        m_message.fromMail(mutableMail());
    }
    ZEB_EVENT_CHAIN(ZEBMailEvent, MailEvent)

    const M& message() const { return m_message; }

    class Creator : public IMailEventCreator {
    public:
        explicit Creator(std::int32_t priority = 2) : m_priority(priority) {}
        std::int32_t messageId() const override { return id; }
        MailEvent* create(const ZEBMail& mail, zeb::memory::IMemoryPool* pool) override {
            return new (pool) ZEBMailEvent(m_priority, mail);
        }
        std::int32_t priority() const { return m_priority; }

    private:
        std::int32_t m_priority;
    };

private:
    M m_message;
};

} // namespace zeb::mail
