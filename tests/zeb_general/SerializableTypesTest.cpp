// Wire forms of the framework's serialisable event, service, message and type-identity
// classes: the export keys and the exact bytes other nodes read.

#include <gtest/gtest.h>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <cstdint>
#include <sstream>
#include <string>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBBasic/Source/serialization/SerializationUtils.h"
#include "Base/ZEBGeneral/Source/event/FrameworkSerialization.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"
#include "Base/ZEBGeneral/Source/messaging/IMessage.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"
#include "Base/ZEBGeneral/Source/service/IServiceEndPoint.h"
#include "Base/ZEBGeneral/Source/service/ServiceStatusEvent.h"
#include "Base/ZEBGeneral/Source/util/EmptyType.h"
#include "Base/ZEBGeneral/Source/util/SerializableTypeInfo.h"
#include "tests/zeb_general/ArchiveTestSupport.h"

namespace serialtypes {

// One concrete class per interface, each carrying a 32-bit tag after its base part.
class TestDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const zeb::events::EventPtr&) override {}
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::events::IEventDispatcher>(*this);
        ar& tag;
    }
    int tag = 0;
};
class TestService : public zeb::events::IEventService {
public:
    void dispatch(const zeb::events::EventPtr&) override {}
    zeb::thread::IThread* thread() const override { return nullptr; }
    void dispatchAndWait(const zeb::events::EventPtr&) override {}
    void addHandler(zeb::events::IEventHandler*) override {}
    void removeHandler(zeb::events::IEventHandler*) override {}
    void publish(const zeb::events::EventPtr&) override {}
    void distribute(const zeb::events::EventPtr&) override {}
    void subscribe(const zeb::events::IEventSubscription*) override {}
    void subscribeAllModules(const zeb::events::IRemoteEventSubscription*) override {}
    void unsubscribe(const zeb::events::IEventSubscription*) override {}
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::events::IEventService>(*this);
        ar& tag;
    }
    int tag = 0;
};
class TestMessage : public zeb::messaging::IMessage {
public:
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::messaging::IMessage>(*this);
        ar& tag;
    }
    int tag = 0;
};
class TestEndPoint : public zeb::messaging::IMessageEndPoint {
public:
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::messaging::IMessageEndPoint>(*this);
        ar& tag;
    }
    int tag = 0;
};
class TestServiceEndPoint : public zeb::service::IServiceEndPoint {
public:
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::service::IServiceEndPoint>(*this);
        ar& tag;
    }
    int tag = 0;
};
class TestAddress : public zeb::kvtnet::service::Address {
public:
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::kvtnet::service::Address>(*this);
        ar& tag;
    }
    int tag = 0;
};
// An event class registered under no key.
class Unexported : public zeb::events::Event {
public:
    ZEB_EVENT_CHAIN(Unexported, zeb::events::Event)
    template <class A> void serialize(A& ar, unsigned) {
        ar& boost::serialization::base_object<zeb::events::Event>(*this);
    }
};
// Serialisable, but registered under no key.
class Unkeyed {
public:
    virtual ~Unkeyed() = default;
    template <class A> void serialize(A&, unsigned) {}
};

} // namespace serialtypes

BOOST_CLASS_EXPORT_KEY2(serialtypes::TestDispatcher, "{7e570001-0000-4000-8000-000000000001}")
BOOST_CLASS_EXPORT_KEY2(serialtypes::TestService, "{7e570001-0000-4000-8000-000000000002}")
BOOST_CLASS_EXPORT_KEY2(serialtypes::TestMessage, "{7e570001-0000-4000-8000-000000000003}")
BOOST_CLASS_EXPORT_KEY2(serialtypes::TestEndPoint, "{7e570001-0000-4000-8000-000000000004}")
BOOST_CLASS_EXPORT_KEY2(serialtypes::TestServiceEndPoint, "{7e570001-0000-4000-8000-000000000005}")
BOOST_CLASS_EXPORT_KEY2(serialtypes::TestAddress, "{7e570001-0000-4000-8000-000000000006}")
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestDispatcher)
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestService)
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestMessage)
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestEndPoint)
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestServiceEndPoint)
BOOST_CLASS_EXPORT_IMPLEMENT(serialtypes::TestAddress)

namespace serialtypes {
namespace {

using zeb::exception::SerializationException;
using zeb::test::hex;
using zeb::test::readPointer;
using zeb::test::writePointer;
using Bytes = zeb::test::ArchiveBytes;

// A read that must fail cleanly: SerializationException and no object handed out.
template <class T> void expectRefused(const std::string& bytes, const std::string& why) {
    std::istringstream in(bytes);
    zeb::serialization::BinaryInputArchive archive(in, 3);
    zeb::serialization::IInputArchive& ar = archive;
    T* pointer = nullptr;
    EXPECT_THROW(ar >> pointer, SerializationException) << why;
    EXPECT_EQ(nullptr, pointer) << why;
}

TEST(SerializableTypesTest, EveryKeyNamesItsClassAsExactText) {
    zeb::events::registerFrameworkSerialization();
    struct Row {
        const char* key;
        const std::type_info& type;
    };
    const Row rows[] = {
        {"{BCDE7B44-E50C-4899-8D79-28626ADFCA93}", typeid(zeb::events::Event)},
        {"{FFB3F862-4E7B-46e2-B992-66215A82004C}", typeid(zeb::service::ServiceStatusEvent)},
        {"{E6059307-E7AF-4aa1-8F32-0D07056FD462}", typeid(zeb::events::IEventDispatcher)},
        {"{2F6D027B-6C86-417b-84E9-9CD663FFC698}", typeid(zeb::events::IEventService)},
        {"{3C2F1C54-9FB7-44c6-B70B-2C65209DEDFC}", typeid(zeb::messaging::IMessage)},
        {"{A5FFD38E-E865-4005-9492-188372104381}", typeid(zeb::messaging::IMessageInfo)},
        {"{B5116F03-E21F-4056-B3D3-55F430852E81}", typeid(zeb::messaging::IMessageEndPoint)},
        {"{aea9abe4-0672-4c01-b8ba-30318b781b27}", typeid(zeb::service::IServiceEndPoint)},
        {"{bb1c42c3-0322-4f73-b340-00d611b0c3b7}", typeid(zeb::kvtnet::service::Address)},
        {"{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}", typeid(zeb::messaging::MessageInfo)},
        {"{11ccbb69-2f44-4b8b-a6a0-2c8721aee14f}", typeid(zeb::util::SerializableTypeInfo)},
        {"{ea698080-d138-49ab-80d9-18589dcc1c4a}", typeid(zeb::util::EmptyType)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.type, zeb::serialization::typeInfoFromKey(row.key));
        // Letter case is part of the key.
        std::string flipped = row.key;
        for (char& c : flipped) {
            if (c >= 'a' && c <= 'f') {
                c = static_cast<char>(c - 'a' + 'A');
            } else if (c >= 'A' && c <= 'F') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        EXPECT_THROW(zeb::serialization::typeInfoFromKey(flipped.c_str()),
                     zeb::exception::NoSuchElementException);
    }
}

TEST(SerializableTypesTest, NullDispatcherIsTwoBytesAndReadsBackNull) {
    const zeb::events::IEventDispatcher* none = nullptr;
    const std::string bytes = writePointer(none);
    EXPECT_EQ(hex(Bytes().u16(0xffff).str()), hex(bytes));
    EXPECT_EQ(nullptr, readPointer<zeb::events::IEventDispatcher>(bytes));
}

TEST(SerializableTypesTest, ServiceStatusEventBytesAndRoundTrip) {
    zeb::service::ServiceStatusEvent event;
    event.setTimeStamp(zeb::time::TimeStamp(777, 1000, 5));
    const zeb::events::Event* base = &event;
    const std::string bytes = writePointer(base);
    // Class id 0 goes to Event, the pointer's own (concrete) class, registered first.
    const Bytes expected = Bytes()
                               .newPointer(1, "{FFB3F862-4E7B-46e2-B992-66215A82004C}", 0)
                               .u8(1)
                               .u32(0)
                               .u32(1) // the Event part: class info, object id
                               .u32(0)
                               .u32(2) // event id 0, priority 2
                               .u8(1)
                               .u32(0)
                               .u32(2) // the time stamp: class info, object id
                               .u64(777)
                               .u32(1000)
                               .u32(5);
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    zeb::events::EventPtr loaded(readPointer<zeb::events::Event>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(typeid(zeb::service::ServiceStatusEvent), typeid(*loaded));
    EXPECT_EQ(2, loaded->priority());
    EXPECT_EQ(0, loaded->eventId());
    EXPECT_EQ(zeb::time::TimeStamp(777, 1000, 5), loaded->getTimeStamp());
}

TEST(SerializableTypesTest, PlainEventBytes) {
    zeb::events::Event event(5, -7);
    event.setTimeStamp(zeb::time::TimeStamp(1, 10, -2));
    const zeb::events::Event* pointer = &event;
    const std::string bytes = writePointer(pointer);
    const Bytes expected = Bytes()
                               .newPointerOfStaticClass(0, 0)
                               .u32(static_cast<std::uint32_t>(-7))
                               .u32(5)
                               .u8(1)
                               .u32(0)
                               .u32(1)
                               .u64(1)
                               .u32(10)
                               .u32(static_cast<std::uint32_t>(-2));
    EXPECT_EQ(hex(expected.str()), hex(bytes));
    zeb::events::EventPtr loaded(readPointer<zeb::events::Event>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(-7, loaded->eventId());
    EXPECT_EQ(5, loaded->priority());
}

// An object behind an interface: its own key and class information, the interface's empty
// part (class information only), then its tag.
template <class Interface, class Concrete>
void checkInterfacePart(const std::string& key, int interfaceParts) {
    SCOPED_TRACE(key);
    Concrete object;
    object.tag = 0x01020304;
    const Interface* pointer = &object;
    const std::string bytes = writePointer(pointer);
    Bytes expected;
    expected.newPointer(0, key, 0);
    for (int i = 0; i < interfaceParts; ++i) {
        expected.interfacePart();
    }
    expected.u32(0x01020304);
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    Interface* loaded = readPointer<Interface>(bytes);
    ASSERT_NE(nullptr, loaded);
    auto* concrete = dynamic_cast<Concrete*>(loaded);
    ASSERT_NE(nullptr, concrete);
    EXPECT_EQ(0x01020304, concrete->tag);
    delete loaded;
}

TEST(SerializableTypesTest, InterfacesWriteNothingOfTheirOwn) {
    checkInterfacePart<zeb::events::IEventDispatcher, TestDispatcher>(
        "{7e570001-0000-4000-8000-000000000001}", 1);
    // The service part is the dispatcher part.
    checkInterfacePart<zeb::events::IEventService, TestService>("{7e570001-0000-4000-8000-000000000002}", 2);
    checkInterfacePart<zeb::events::IEventDispatcher, TestService>("{7e570001-0000-4000-8000-000000000002}",
                                                                   2);
    checkInterfacePart<zeb::messaging::IMessage, TestMessage>("{7e570001-0000-4000-8000-000000000003}", 1);
    checkInterfacePart<zeb::messaging::IMessageEndPoint, TestEndPoint>(
        "{7e570001-0000-4000-8000-000000000004}", 1);
    checkInterfacePart<zeb::service::IServiceEndPoint, TestServiceEndPoint>(
        "{7e570001-0000-4000-8000-000000000005}", 1);
    checkInterfacePart<zeb::kvtnet::service::Address, TestAddress>("{7e570001-0000-4000-8000-000000000006}",
                                                                   1);
}

TEST(SerializableTypesTest, EventOfAnUnexportedClassIsNotWritten) {
    Unexported event;
    const zeb::events::Event* base = &event;
    try {
        writePointer(base);
        FAIL() << "no exception";
    } catch (const SerializationException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("derived class not registered or exported"))
            << e.what();
    }
}

TEST(MessageInfoTest, ReplyRelations) {
    using zeb::messaging::MessageInfo;
    EXPECT_FALSE(MessageInfo(5, 0).isReply());
    EXPECT_TRUE(MessageInfo(6, 5).isReply());
    EXPECT_FALSE(MessageInfo().isReply());
    EXPECT_EQ(0u, MessageInfo().getMessageId());
    EXPECT_TRUE(MessageInfo(6, 5).isReplyTo(MessageInfo(5, 0)));
    EXPECT_FALSE(MessageInfo(6, 5).isReplyTo(MessageInfo(4, 0)));
    EXPECT_FALSE(MessageInfo(5, 0).isReplyTo(MessageInfo(4, 0)));
}

TEST(MessageInfoTest, BytesAndRoundTripBehindTheInterface) {
    zeb::messaging::MessageInfo info(6, 5);
    const zeb::messaging::IMessageInfo* pointer = &info;
    const std::string bytes = writePointer(pointer);
    const Bytes expected =
        Bytes().newPointer(0, "{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}", 0).interfacePart().u32(6).u32(5);
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    std::unique_ptr<zeb::messaging::IMessageInfo> loaded(readPointer<zeb::messaging::IMessageInfo>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(6u, loaded->getMessageId());
    EXPECT_EQ(5u, loaded->getReplyToId());
}

TEST(MessageInfoTest, SharedPointersToOneInfoShareOneObjectAfterLoading) {
    boost::shared_ptr<zeb::messaging::IMessageInfo> first(new zeb::messaging::MessageInfo(9, 2));
    boost::shared_ptr<zeb::messaging::IMessageInfo> second = first;
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive archive(out, 3);
        zeb::serialization::IOutputArchive& ar = archive;
        ar << first << second;
    }
    boost::shared_ptr<zeb::messaging::IMessageInfo> a;
    boost::shared_ptr<zeb::messaging::IMessageInfo> b;
    {
        std::istringstream in(out.str());
        zeb::serialization::BinaryInputArchive archive(in, 3);
        zeb::serialization::IInputArchive& ar = archive;
        ar >> a >> b;
    }
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(2, a.use_count());
    EXPECT_EQ(9u, a->getMessageId());
    EXPECT_EQ(2u, a->getReplyToId());
}

TEST(SerializableTypeInfoTest, KeyBytesAndIdentityAfterLoading) {
    const auto identity = zeb::util::SerializableTypeInfo::of<zeb::messaging::MessageInfo>();
    EXPECT_EQ(zeb::util::TypeInfo(typeid(zeb::messaging::MessageInfo)), identity);
    const zeb::util::SerializableTypeInfo* pointer = &identity;
    const std::string bytes = writePointer(pointer);
    const Bytes expected =
        Bytes().newPointerOfStaticClass(0, 0).raw("{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}").u8(0);
    EXPECT_EQ(hex(expected.str()), hex(bytes));

    std::unique_ptr<zeb::util::SerializableTypeInfo> loaded(
        readPointer<zeb::util::SerializableTypeInfo>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(identity, *loaded);
    EXPECT_EQ(identity.record(), loaded->record());
    EXPECT_FALSE(*loaded < identity);
}

// The data of a SerializableTypeInfo written by value: class information and object id,
// then the characters given.
std::string typeInfoBytes(const std::string& characters) {
    return Bytes().u8(1).u32(0).u32(0).raw(characters).str();
}

// Loads a SerializableTypeInfo by value and gives the exception's text, or "" when it loaded.
std::string loadTypeInfo(const std::string& bytes, zeb::util::SerializableTypeInfo& target) {
    std::istringstream in(bytes);
    zeb::serialization::BinaryInputArchive archive(in, 3);
    zeb::serialization::IInputArchive& ar = archive;
    try {
        ar >> target;
    } catch (const SerializationException& e) {
        return e.what();
    }
    return "";
}

TEST(SerializableTypeInfoTest, BadKeysAreRefused) {
    zeb::util::SerializableTypeInfo target = zeb::util::SerializableTypeInfo::of<zeb::util::EmptyType>();

    // 255 characters and a 0 are read in full and reach the lookup, which fails on them.
    const std::string longest(255, 'k');
    std::string text = loadTypeInfo(typeInfoBytes(longest + '\0'), target);
    EXPECT_NE(std::string::npos, text.find(" " + longest + ".")) << text;
    EXPECT_EQ(nullptr, target.record());

    // 256 characters without a 0: refused before any lookup; the text holds the first 255.
    text = loadTypeInfo(typeInfoBytes(std::string(256, 'k') + '\0'), target);
    EXPECT_NE(std::string::npos, text.find(" " + longest + ".")) << text;
    EXPECT_EQ(std::string::npos, text.find(longest + "k")) << text;

    // A well-formed key that nothing here registered.
    const std::string unknown = "{00000000-1111-2222-3333-444444444444}";
    text = loadTypeInfo(typeInfoBytes(unknown + '\0'), target);
    EXPECT_NE(std::string::npos, text.find(" " + unknown + ".")) << text;

    // The stream ends inside the key.
    text = loadTypeInfo(typeInfoBytes("{6AD22AC4"), target);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(nullptr, target.record());
}

TEST(SerializableTypeInfoTest, ClassWithoutKeyCannotBeWritten) {
    const auto identity = zeb::util::SerializableTypeInfo::of<Unkeyed>();
    std::ostringstream out;
    zeb::serialization::BinaryOutputArchive archive(out, 3);
    zeb::serialization::IOutputArchive& ar = archive;
    try {
        ar << identity;
        FAIL() << "no exception";
    } catch (const SerializationException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(zeb::util::TypeInfo(typeid(Unkeyed)).name()))
            << e.what();
    }
}

TEST(EmptyTypeTest, CarriesOnlyItsClassInformation) {
    zeb::util::EmptyType empty;
    const zeb::util::EmptyType* pointer = &empty;
    const std::string bytes = writePointer(pointer);
    EXPECT_EQ(hex(Bytes().newPointerOfStaticClass(0, 0).str()), hex(bytes));
    std::unique_ptr<zeb::util::EmptyType> loaded(readPointer<zeb::util::EmptyType>(bytes));
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(&empty, loaded.get());
}

// What another node sends is read or refused; it never stops this one.
TEST(SerializableTypesTest, ForeignBytesNamingWrongTypesAreRefused) {
    const std::string goodInfo =
        writePointer<zeb::messaging::IMessageInfo>(new zeb::messaging::MessageInfo(1, 0));
    expectRefused<zeb::messaging::IMessageInfo>(
        Bytes().newPointer(0, "{00000000-dead-beef-0000-000000000000}", 0).u32(1).u32(0).str(),
        "unknown key");
    // The interface's own key: registered, but nothing can be made of it.
    expectRefused<zeb::messaging::IMessageInfo>(
        Bytes().newPointer(0, "{A5FFD38E-E865-4005-9492-188372104381}", 0).u32(1).u32(0).str(),
        "abstract class");
    expectRefused<zeb::events::IEventDispatcher>(
        Bytes().newPointer(0, "{E6059307-E7AF-4aa1-8F32-0D07056FD462}", 0).str(), "abstract dispatcher");
    expectRefused<zeb::kvtnet::service::Address>(
        Bytes().newPointer(0, "{bb1c42c3-0322-4f73-b340-00d611b0c3b7}", 0).str(), "abstract address");
    // A class of another kind than the one expected.
    expectRefused<zeb::messaging::IMessageInfo>(
        Bytes().newPointer(0, "{ea698080-d138-49ab-80d9-18589dcc1c4a}", 0).str(), "unrelated class");
    expectRefused<zeb::events::Event>(
        Bytes().newPointer(0, "{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}", 0).str(), "message info as an event");
    // A class id out of sequence, a truncated object, a lying key length.
    expectRefused<zeb::messaging::IMessageInfo>(Bytes().u16(5).str(), "class id 5");
    expectRefused<zeb::messaging::IMessageInfo>(goodInfo.substr(0, goodInfo.size() - 1), "truncated");
    expectRefused<zeb::messaging::IMessageInfo>(Bytes().u16(0).u32(0x7fffffff).raw("{6AD2").str(),
                                                "key length");
}

} // namespace
} // namespace serialtypes
