#pragma once

#include <cstdint>
#include <unordered_map>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/mail/IMailEventCreator.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::mail {

// A mail whose message id has no creator. Keeps a copy of the mail.
class NotSupportedMailTypeException : public virtual zeb::exception::BaseException {
public:
    NotSupportedMailTypeException(const char* file, int line, const ZEBMail& mail);
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const ZEBMail& mail() const { return m_mail; }

private:
    ZEBMail m_mail;
};

// Unknown message ids leave as NotSupportedMailTypeException.
struct ExceptionalFactoryErrorPolicy {
    [[noreturn]] static MailEvent* onUnknownType(const ZEBMail& mail);
};

class IMailEventFactory {
public:
    // The first creator of a message id stays; a later one for the same id is ignored.
    virtual void registerCreator(IMailEventCreator* creator) = 0;
    // The mail event for the mail from the pool (null: the factory's default pool).
    virtual MailEvent* create(const ZEBMail& mail, zeb::memory::IMemoryPool* pool) = 0;
    virtual ~IMailEventFactory() = default;
};

// Creators are registered at start-up and only read afterwards, so create may run in
// several threads at once. The creators are not owned.
template <class ErrorPolicy> class MailEventFactory : public IMailEventFactory {
public:
    explicit MailEventFactory(zeb::memory::IMemoryPool* defaultPool = nullptr)
        : m_creators(11), m_defaultPool(defaultPool) {}

    void registerCreator(IMailEventCreator* creator) override {
        if (creator == nullptr) {
            ZEB_ASSERT_FAILED();
            return;
        }
        m_creators.emplace(creator->messageId(), creator);
    }

    MailEvent* create(const ZEBMail& mail, zeb::memory::IMemoryPool* pool) override {
        if (pool == nullptr) {
            pool = m_defaultPool;
        }
        auto it = m_creators.find(mail.getMsgId());
        if (it == m_creators.end()) {
            return ErrorPolicy::onUnknownType(mail);
        }
        return it->second->create(mail, pool);
    }

    bool hasCreator(std::int32_t messageId) const { return m_creators.count(messageId) != 0; }
    zeb::memory::IMemoryPool* defaultPool() const { return m_defaultPool; }

private:
    std::unordered_map<std::int32_t, IMailEventCreator*> m_creators;
    zeb::memory::IMemoryPool* m_defaultPool;
};

// The program's one mail-event factory; its default pool is null (the small objects'
// default pool).
class SingletonMailEventFactory : public MailEventFactory<ExceptionalFactoryErrorPolicy> {
public:
    // Created on first use under the singleton lock, never destroyed.
    static SingletonMailEventFactory* instance();

private:
    SingletonMailEventFactory() : MailEventFactory(nullptr) {}
};

} // namespace zeb::mail
