#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"

namespace mailevent {

using zeb::mail::MailEvent;

// A key report: key id and state.
class KeyReport : public Message {
public:
    KeyReport() : Message(-102) {}
    void pack(ZEBMail& mail) override {
        mail.writeInt32(key);
        mail.writeBool(pressed);
    }
    void unpack(ZEBMail& mail) override {
        key = mail.readInt32();
        pressed = mail.readBool();
    }
    std::int32_t key = 0;
    bool pressed = false;
};

class Order : public Message {
public:
    Order() : Message(10) {}
    void pack(ZEBMail& mail) override { mail.writeInt32(level); }
    void unpack(ZEBMail& mail) override { level = mail.readInt32(); }
    std::int32_t level = 0;
};

using KeyEvent = zeb::mail::ZEBMailEvent<KeyReport, -102>;
using OrderEvent = zeb::mail::ZEBMailEvent<Order, 10>;

// Counts the blocks it hands out.
class CountingPool : public zeb::memory::IMemoryPool {
public:
    void* allocate(std::size_t size) override {
        ++allocated;
        return std::malloc(size);
    }
    void deallocate(void* block) override {
        ++released;
        std::free(block);
    }
    int allocated = 0;
    int released = 0;
};

ZEBMail keyMail(std::int32_t key, bool pressed) {
    KeyReport report;
    report.key = key;
    report.pressed = pressed;
    ZEBMail mail(7, 1);
    report.toMail(mail);
    mail.setReceiver(12, 0);
    return mail;
}

using Factory = zeb::mail::MailEventFactory<zeb::mail::ExceptionalFactoryErrorPolicy>;

TEST(MailEventFactoryTest, BuildsTheTypedEventWithTheUnpackedMessage) {
    KeyEvent::Creator creator(2);
    Factory factory;
    factory.registerCreator(&creator);
    const ZEBMail mail = keyMail(57, true);

    zeb::events::EventPtr event(factory.create(mail, nullptr));
    auto* key = dynamic_cast<KeyEvent*>(event.get());
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(2, key->priority());
    EXPECT_EQ(-102, key->eventId());
    EXPECT_EQ(57, key->message().key);
    EXPECT_TRUE(key->message().pressed);
    // The whole mail is copied, header, body and position.
    EXPECT_EQ(0, std::memcmp(mail.image(), key->mail().image(), ZEBMail::kMailSize));
    EXPECT_EQ(mail.getPosition(), key->mail().getPosition());
    EXPECT_EQ(7, key->mail().getSender().processId());

    // The event answers to its own class, MailEvent and Event.
    EXPECT_EQ(0, key->inheritanceDistance(typeid(KeyEvent)));
    EXPECT_EQ(1, key->inheritanceDistance(typeid(MailEvent)));
    EXPECT_EQ(2, key->inheritanceDistance(typeid(zeb::events::Event)));
    EXPECT_EQ(-1, key->inheritanceDistance(typeid(OrderEvent)));

    zeb::events::EventPtr copy = key->clone();
    auto* cloned = dynamic_cast<KeyEvent*>(copy.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(57, cloned->message().key);
}

TEST(MailEventFactoryTest, UnpackingDoesNotDependOnThePositionOfTheMailHandedIn) {
    KeyEvent::Creator creator(2);
    Factory factory;
    factory.registerCreator(&creator);
    ZEBMail mail = keyMail(-3, false);
    mail.resetPosition();
    (void)mail.readInt32(); // the caller has read a field already
    zeb::events::EventPtr event(factory.create(mail, nullptr));
    EXPECT_EQ(-3, static_cast<KeyEvent&>(*event).message().key);
    EXPECT_FALSE(static_cast<KeyEvent&>(*event).message().pressed);
}

TEST(MailEventFactoryTest, UnknownMessageIdIsRefusedWithTheMail) {
    Factory factory;
    ZEBMail mail(3, 0);
    mail.setMsgId(-57);
    try {
        factory.create(mail, nullptr);
        FAIL() << "no exception";
    } catch (const zeb::mail::NotSupportedMailTypeException& e) {
        const std::string text = e.what();
        const std::string tail = "Mail with message ID -57 not supported.";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << text;
        EXPECT_EQ(-57, e.mail().getMsgId());
        EXPECT_EQ(3, e.mail().getSender().processId());
    }
}

TEST(MailEventFactoryTest, FirstCreatorOfAnIdStays) {
    KeyEvent::Creator first(2);
    KeyEvent::Creator second(9);
    Factory factory;
    factory.registerCreator(&first);
    factory.registerCreator(&second);
    zeb::events::EventPtr event(factory.create(keyMail(1, true), nullptr));
    EXPECT_EQ(2, event->priority());
}

TEST(MailEventFactoryTest, PoolIsTheCallersOrElseTheFactoryDefault) {
    KeyEvent::Creator creator(2);
    CountingPool fallback;
    CountingPool given;
    Factory factory(&fallback);
    factory.registerCreator(&creator);
    {
        zeb::events::EventPtr a(factory.create(keyMail(1, true), nullptr));
        EXPECT_EQ(1, fallback.allocated);
        zeb::events::EventPtr b(factory.create(keyMail(1, true), &given));
        EXPECT_EQ(1, given.allocated);
        EXPECT_EQ(1, fallback.allocated);
    }
    // Each event goes back to the pool it came from.
    EXPECT_EQ(1, fallback.released);
    EXPECT_EQ(1, given.released);

    zeb::mail::SingletonMailEventFactory* single = zeb::mail::SingletonMailEventFactory::instance();
    EXPECT_EQ(single, zeb::mail::SingletonMailEventFactory::instance());
    EXPECT_EQ(nullptr, single->defaultPool());
}

TEST(MailEventFactoryTest, CreatorHandedAMailOfAnotherIdFailsWithoutLeaking) {
    KeyEvent::Creator creator(2);
    CountingPool pool;
    ZEBMail mail = keyMail(1, true);
    mail.setMsgId(-103);
    try {
        creator.create(mail, &pool);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertEqualFailure<long>& e) {
        EXPECT_EQ("mail.getMsgId()", e.variableName());
        EXPECT_EQ(-103, e.value());
        EXPECT_EQ(-102, e.threshold());
    }
    EXPECT_EQ(1, pool.allocated);
    EXPECT_EQ(1, pool.released);
}

class KeyHandler : public zeb::mail::SingleMailHandler<KeyEvent> {
public:
    void handle(const KeyEvent& event) override { lastKey = event.message().key; }
    std::int32_t lastKey = 0;
};

TEST(SingleMailHandlerTest, TakesOnlyItsOwnMailEvents) {
    KeyHandler handler;
    KeyEvent key(2, keyMail(44, true));
    EXPECT_TRUE(handler.handleMail(key));
    EXPECT_EQ(44, handler.lastKey);

    Order order;
    order.level = 5;
    ZEBMail mail;
    order.toMail(mail);
    OrderEvent other(2, mail);
    EXPECT_EQ(5, other.message().level);
    EXPECT_FALSE(handler.handleMail(other));
    EXPECT_EQ(44, handler.lastKey);
}

} // namespace mailevent
