#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/void_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryInputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchiveBuilder.h"
#include "Base/ZEBBasic/Source/serialization/SerializationException.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBBasic/Source/serialization/SerializationUtils.h"

using zeb::exception::SerializationException;
using zeb::serialization::BinaryInputArchive;
using zeb::serialization::BinaryOutputArchive;
using Bytes = std::vector<unsigned char>;

namespace archivetest {

struct Point {
    int x = 0;
    int y = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& x& y; }
};

class Shape {
public:
    virtual ~Shape() = default;
    virtual int size() const = 0;
    template <class A> void serialize(A&, unsigned) {}
};

class Circle : public Shape {
public:
    int radius = 0;
    int size() const override { return radius; }
    template <class A> void serialize(A& ar, unsigned) {
        boost::serialization::void_cast_register<Circle, Shape>();
        ar& radius;
    }
};

// Never exported: writing one through a base pointer must fail.
class Square : public Shape {
public:
    int side = 0;
    int size() const override { return side; }
    template <class A> void serialize(A& ar, unsigned) {
        boost::serialization::void_cast_register<Square, Shape>();
        ar& side;
    }
};

// Counts its live objects, so that a test sees whether a refused load deleted it.
class Probe : public Shape {
public:
    static inline int alive = 0;
    Probe() { ++alive; }
    Probe(const Probe&) : Shape() { ++alive; }
    ~Probe() override { --alive; }
    int value = 0;
    int size() const override { return value; }
    template <class A> void serialize(A& ar, unsigned) {
        boost::serialization::void_cast_register<Probe, Shape>();
        ar& value;
    }
};

// A polymorphic class unrelated to the shapes.
class Gadget {
public:
    virtual ~Gadget() = default;
    int id = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& id; }
};

struct Holder {
    boost::shared_ptr<Point> first;
    boost::shared_ptr<Point> second;
    template <class A> void serialize(A& ar, unsigned) { ar& first& second; }
};

} // namespace archivetest

BOOST_SERIALIZATION_ASSUME_ABSTRACT(archivetest::Shape)
BOOST_CLASS_TRACKING(archivetest::Point, boost::serialization::track_always)
BOOST_CLASS_EXPORT_GUID(archivetest::Circle, "{8c6f2b1e-1d2a-4e0b-9a55-3d1c2f7e9b01}")
BOOST_CLASS_EXPORT_GUID(archivetest::Probe, "{3f0d5a7c-62b4-4c1e-8d0f-9e2a4b6c8d10}")

namespace {

constexpr unsigned kFlags = 3;
const std::string kCircleKey = "{8c6f2b1e-1d2a-4e0b-9a55-3d1c2f7e9b01}";

Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
std::string toString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

template <class Write> Bytes writeArchive(Write write, unsigned flags = kFlags) {
    std::ostringstream out;
    {
        BinaryOutputArchive ar(out, flags);
        zeb::serialization::IOutputArchive& ia = ar;
        write(ia);
    }
    return toBytes(out.str());
}

void append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values) {
        b.push_back(static_cast<unsigned char>(v));
    }
}
void appendU32(Bytes& b, std::uint32_t v) {
    append(b, {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
void appendText(Bytes& b, const std::string& s) {
    appendU32(b, static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// The items of the golden archive, in writing order.
struct Scene {
    archivetest::Shape* none = nullptr;
    std::string text = "abc";
    archivetest::Circle c1;
    archivetest::Circle c2;
    archivetest::Point point{1, 2};
    Scene() {
        c1.radius = 5;
        c2.radius = 7;
    }
    void write(zeb::serialization::IOutputArchive& ar) {
        archivetest::Shape* s1 = &c1;
        archivetest::Shape* s2 = &c2;
        archivetest::Point* p = &point;
        ar << none << text << s1 << s2 << s1 << p << p;
    }
};

struct Loaded {
    archivetest::Shape* none = reinterpret_cast<archivetest::Shape*>(1);
    std::string text;
    archivetest::Shape* a = nullptr;
    archivetest::Shape* b = nullptr;
    archivetest::Shape* c = nullptr;
    archivetest::Point* p = nullptr;
    archivetest::Point* q = nullptr;
    void read(zeb::serialization::IInputArchive& ar) { ar >> none >> text >> a >> b >> c >> p >> q; }
    // Corrupted references may make any of them share one object.
    ~Loaded() {
        for (archivetest::Shape* s : std::set<archivetest::Shape*>{a, b, c}) {
            delete s;
        }
        for (archivetest::Point* x : std::set<archivetest::Point*>{p, q}) {
            delete x;
        }
    }
};

Bytes goldenScene() {
    Bytes b;
    append(b, {0xFF, 0xFF});   // null pointer: class id -1
    appendText(b, "abc");      // std::string as a primitive
    append(b, {0x00, 0x00});   // first Circle: new class id 0
    appendText(b, kCircleKey); // its export key, only with the first pointer
    append(b, {0x01});         // tracked
    appendU32(b, 0);           // class version
    appendU32(b, 0);           // object id 0
    appendU32(b, 5);           // radius
    append(b, {0x00, 0x00});   // second Circle: class id reference, no key
    appendU32(b, 1);           // object id 1
    appendU32(b, 7);           // radius
    append(b, {0x00, 0x00});   // first Circle again
    appendU32(b, 0);           // object reference only
    append(b, {0x01, 0x00});   // Point: new class id 1, not polymorphic: no key
    append(b, {0x01});         // tracked
    appendU32(b, 0);           // version
    appendU32(b, 2);           // object id 2
    appendU32(b, 1);           // x
    appendU32(b, 2);           // y
    append(b, {0x01, 0x00});   // Point again
    appendU32(b, 2);           // object reference
    return b;
}

template <class Read> void readArchive(const Bytes& bytes, Read read, unsigned flags = kFlags) {
    std::istringstream in(toString(bytes));
    BinaryInputArchive ar(in, flags);
    zeb::serialization::IInputArchive& ia = ar;
    read(ia);
}

} // namespace

TEST(BinaryArchive, WritesTheGoldenBytesOfPointersStringsAndReferences) {
    Scene scene;
    EXPECT_EQ(writeArchive([&](auto& ar) { scene.write(ar); }), goldenScene());
}

TEST(BinaryArchive, ReadsTheGoldenBytesBackWithSharedReferences) {
    Loaded loaded;
    readArchive(goldenScene(), [&](auto& ar) { loaded.read(ar); });
    EXPECT_EQ(loaded.none, nullptr);
    EXPECT_EQ(loaded.text, "abc");
    ASSERT_NE(dynamic_cast<archivetest::Circle*>(loaded.a), nullptr);
    EXPECT_EQ(loaded.a->size(), 5);
    EXPECT_EQ(loaded.b->size(), 7);
    EXPECT_EQ(loaded.c, loaded.a);
    EXPECT_EQ(loaded.q, loaded.p);
    EXPECT_EQ(loaded.p->x, 1);
    EXPECT_EQ(loaded.p->y, 2);
}

TEST(BinaryArchive, PrimitivesHaveTheFixedWireWidths) {
    const Bytes bytes = writeArchive([](auto& ar) {
        ar << true << char('A') << static_cast<short>(-2) << wchar_t(0x20AC) << -3 << 7L << 9UL
           << static_cast<long long>(-1) << 1.5f << 2.0 << std::wstring(L"\u00e9\U0001F600");
    });
    Bytes expected;
    append(expected,
           {0x01, 0x41, 0xFE, 0xFF, 0xAC, 0x20, 0xFD, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0, 0x09, 0, 0, 0});
    append(expected, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    append(expected, {0x00, 0x00, 0xC0, 0x3F});                            // 1.5f
    append(expected, {0, 0, 0, 0, 0, 0, 0x00, 0x40});                      // 2.0
    append(expected, {0x03, 0, 0, 0, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}); // UTF-16 with a pair
    EXPECT_EQ(bytes, expected);

    bool b = false;
    char c = 0;
    short s = 0;
    wchar_t w = 0;
    int i = 0;
    long l = 0;
    unsigned long ul = 0;
    long long ll = 0;
    float f = 0;
    double d = 0;
    std::wstring ws;
    readArchive(bytes, [&](auto& ar) { ar >> b >> c >> s >> w >> i >> l >> ul >> ll >> f >> d >> ws; });
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(s, -2);
    EXPECT_EQ(w, wchar_t(0x20AC));
    EXPECT_EQ(i, -3);
    EXPECT_EQ(l, 7L);
    EXPECT_EQ(ul, 9UL);
    EXPECT_EQ(ll, -1LL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(ws, std::wstring(L"\u00e9\U0001F600"));
}

TEST(BinaryArchive, CollectionsCarryA32BitCountAndItemVersion) {
    const std::vector<short> values{1, -1};
    const Bytes bytes = writeArchive([&](auto& ar) { ar << values; });
    EXPECT_EQ(bytes, (Bytes{0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0xFF, 0xFF}));
    std::vector<short> back;
    readArchive(bytes, [&](auto& ar) { ar >> back; });
    EXPECT_EQ(back, values);
}

TEST(BinaryArchive, SharedPointersToOneObjectShareOneCount) {
    archivetest::Holder holder;
    holder.first = boost::shared_ptr<archivetest::Point>(new archivetest::Point{3, 4});
    holder.second = holder.first;
    const Bytes bytes = writeArchive([&](auto& ar) { ar << holder; });
    archivetest::Holder back;
    readArchive(bytes, [&](auto& ar) { ar >> back; });
    ASSERT_TRUE(back.first);
    EXPECT_EQ(back.first.get(), back.second.get());
    EXPECT_EQ(back.first.use_count(), 2);
    EXPECT_EQ(back.first->y, 4);
}

TEST(BinaryArchive, HeaderIsWrittenAndCheckedOnlyWithoutFlagBitZero) {
    const Bytes withHeader = writeArchive([](auto& ar) { ar << 1; }, 2);
    Bytes expected;
    appendText(expected, "serialization::archive");
    append(expected, {0x08, 0x00, 4, 4, 4, 8});
    appendU32(expected, 1);
    appendU32(expected, 1);
    EXPECT_EQ(withHeader, expected);
    int value = 0;
    readArchive(
        withHeader, [&](auto& ar) { ar >> value; }, 2);
    EXPECT_EQ(value, 1);

    struct Case {
        std::size_t offset;
        unsigned char byte;
        const char* message;
    } cases[] = {{4, 'X', "invalid signature"},
                 {26, 9, "unsupported version"},
                 {29, 8, "incompatible native format - size of long"},
                 {32, 2, "incompatible native format - endian setting"}};
    for (const auto& c : cases) {
        Bytes bad = withHeader;
        bad[c.offset] = c.byte;
        try {
            readArchive(
                bad, [&](auto& ar) { ar >> value; }, 2);
            ADD_FAILURE() << c.message;
        } catch (const SerializationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(BinaryArchive, EveryShortenedArchiveRaisesInsteadOfReadingOn) {
    const Bytes golden = goldenScene();
    for (std::size_t length = 0; length < golden.size(); ++length) {
        const Bytes cut(golden.begin(), golden.begin() + static_cast<long>(length));
        Loaded loaded;
        try {
            readArchive(cut, [&](auto& ar) { loaded.read(ar); });
            ADD_FAILURE() << "no failure at length " << length;
        } catch (const SerializationException& e) {
            EXPECT_NE(std::string(e.what()).find("input stream error"), std::string::npos) << e.what();
        }
    }
}

TEST(BinaryArchive, LyingArchivesAreRefusedBeforeAnythingIsAllocated) {
    auto pointerToCircle = [](std::uint32_t oid) {
        Bytes b;
        append(b, {0x00, 0x00});
        appendText(b, kCircleKey);
        append(b, {0x01});
        appendU32(b, 0);
        appendU32(b, oid);
        appendU32(b, 5);
        return b;
    };
    Bytes hugeString;
    appendU32(hugeString, 0xFFFFFFFF);
    append(hugeString, {'a', 'b', 'c'});
    Bytes hugeVector;
    appendU32(hugeVector, 0x7FFFFFFF);
    appendU32(hugeVector, 0);
    append(hugeVector, {1, 2});
    Bytes unknownKey;
    append(unknownKey, {0x00, 0x00});
    appendText(unknownKey, "{00000000-0000-0000-0000-000000000000}");
    Bytes longKey;
    append(longKey, {0x00, 0x00});
    appendText(longKey, std::string(200, 'k'));
    Bytes pointThenCircleReference;
    append(pointThenCircleReference, {0x00, 0x00, 0x01});
    appendU32(pointThenCircleReference, 0);
    appendU32(pointThenCircleReference, 0);
    appendU32(pointThenCircleReference, 1);
    appendU32(pointThenCircleReference, 2);
    append(pointThenCircleReference, {0x01, 0x00});
    appendText(pointThenCircleReference, kCircleKey);
    append(pointThenCircleReference, {0x01});
    appendU32(pointThenCircleReference, 0);
    appendU32(pointThenCircleReference, 0); // names the Point as a Circle

    auto readString = [](zeb::serialization::IInputArchive& ar) {
        std::string s;
        ar >> s;
    };
    auto readVector = [](zeb::serialization::IInputArchive& ar) {
        std::vector<char> v;
        ar >> v;
    };
    auto readShape = [](zeb::serialization::IInputArchive& ar) {
        archivetest::Shape* s = nullptr;
        ar >> s;
        delete s;
    };
    auto readPointThenShape = [](zeb::serialization::IInputArchive& ar) {
        archivetest::Point* p = nullptr;
        archivetest::Shape* s = nullptr;
        ar >> p;
        ar >> s;
        delete p;
        delete s;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(zeb::serialization::IInputArchive&)> read;
        const char* message;
    } cases[] = {
        {"string length beyond the end", hugeString, readString, "input stream error"},
        {"collection count beyond the end", hugeVector, readVector, "input stream error"},
        {"class id out of sequence", Bytes{0x05, 0x00}, readShape, "malformed archive"},
        {"negative class id", Bytes{0xFD, 0xFF}, readShape, "malformed archive"},
        {"object id out of sequence", pointerToCircle(7), readShape, "out of sequence"},
        {"unknown export key", unknownKey, readShape, "unregistered class"},
        {"class name too long", longKey, readShape, "class name too long"},
        {"reference to an object of another class", pointThenCircleReference, readPointThenShape,
         "another class"},
    };
    for (const auto& c : cases) {
        try {
            readArchive(c.bytes, c.read);
            ADD_FAILURE() << c.name;
        } catch (const SerializationException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The well-formed form of the same pointer loads.
    readArchive(pointerToCircle(0), readShape);
}

TEST(BinaryArchive, CorruptedArchivesEitherLoadOrRaiseTheSerializationError) {
    const Bytes golden = goldenScene();
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = golden;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i) {
            bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
        }
        Loaded loaded;
        try {
            readArchive(bytes, [&](auto& ar) { loaded.read(ar); });
        } catch (const SerializationException&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
    }
}

TEST(BinaryArchive, WritingFailuresRaiseTheSerializationError) {
    archivetest::Square square;
    archivetest::Shape* shape = &square;
    try {
        writeArchive([&](auto& ar) { ar << shape; });
        ADD_FAILURE();
    } catch (const SerializationException& e) {
        EXPECT_NE(std::string(e.what()).find("unregistered class"), std::string::npos) << e.what();
    }
    // A `long` travels as 32 bits; a value that does not fit is refused, not cut.
    EXPECT_THROW(writeArchive([](auto& ar) { ar << (1L << 40); }), SerializationException);
}

TEST(BinaryArchive, BuildersCreateArchivesWithTheirFlags) {
    zeb::serialization::BinaryOutputArchiveBuilder outBuilder;
    EXPECT_EQ(outBuilder.getFlags(), 0u);
    outBuilder.setFlags(3);
    std::ostringstream out;
    {
        boost::shared_ptr<zeb::serialization::IOutputArchive> ar;
        outBuilder.create(ar, out);
        EXPECT_EQ(ar->get_flags(), 3u);
        const std::string s = "abc";
        *ar << s;
    }
    EXPECT_EQ(toBytes(out.str()), (Bytes{3, 0, 0, 0, 'a', 'b', 'c'}));
    zeb::serialization::BinaryInputArchiveBuilder inBuilder;
    inBuilder.setFlags(3);
    std::istringstream in(out.str());
    boost::shared_ptr<zeb::serialization::IInputArchive> ar;
    inBuilder.create(ar, in);
    std::string back;
    *ar >> back;
    EXPECT_EQ(back, "abc");
    EXPECT_EQ(static_cast<unsigned>(ar->get_library_version()), 8u);
}

TEST(SerializationUtils, TypeInfoFromKeyFindsExportedClassesOnly) {
    EXPECT_EQ(zeb::serialization::typeInfoFromKey(kCircleKey.c_str()), typeid(archivetest::Circle));
    try {
        zeb::serialization::typeInfoFromKey("{no-such-key}");
        ADD_FAILURE();
    } catch (const zeb::exception::NoSuchElementException& e) {
        EXPECT_NE(std::string(e.what()).find("Unable to lookup typeinfo from key: {no-such-key}"),
                  std::string::npos);
    }
}

TEST(BinaryArchive, APointerOfTheWrongClassIsClearedWhenItsLoadFails) {
    Bytes bytes;
    append(bytes, {0x00, 0x00});
    appendText(bytes, kCircleKey);
    append(bytes, {0x01});
    appendU32(bytes, 0);
    appendU32(bytes, 0);
    appendU32(bytes, 5);
    append(bytes, {0x00, 0x00}); // a Point pointer naming the Circle's class
    appendU32(bytes, 0);         // and the Circle object
    archivetest::Shape* shape = nullptr;
    archivetest::Point* point = reinterpret_cast<archivetest::Point*>(1);
    EXPECT_THROW(readArchive(bytes, [&](auto& ar) { ar >> shape >> point; }), SerializationException);
    EXPECT_EQ(point, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->size(), 5);
    delete shape;
}

TEST(BinaryArchive, AnObjectOfAnotherKindIsDeletedWhenItsPointerRefusesIt) {
    const std::string probeKey = "{3f0d5a7c-62b4-4c1e-8d0f-9e2a4b6c8d10}";
    // A new object whose key names a registered class that is no Gadget: the object made
    // for the key is deleted, the pointer stays empty.
    {
        Bytes bytes;
        append(bytes, {0x00, 0x00});
        appendText(bytes, probeKey);
        append(bytes, {0x01});
        appendU32(bytes, 0);
        appendU32(bytes, 0);
        appendU32(bytes, 9);
        for (int packet = 0; packet < 3; ++packet) {
            archivetest::Gadget* gadget = reinterpret_cast<archivetest::Gadget*>(1);
            EXPECT_THROW(readArchive(bytes, [&](auto& ar) { ar >> gadget; }), SerializationException);
            EXPECT_EQ(gadget, nullptr);
            EXPECT_EQ(archivetest::Probe::alive, 0);
        }
    }
    // The same mismatch through a reference to an object read before: that object belongs
    // to the first pointer and survives.
    {
        Bytes bytes;
        append(bytes, {0x00, 0x00});
        appendText(bytes, probeKey);
        append(bytes, {0x01});
        appendU32(bytes, 0);
        appendU32(bytes, 0);
        appendU32(bytes, 4);
        append(bytes, {0x00, 0x00});
        appendU32(bytes, 0);
        archivetest::Shape* shape = nullptr;
        archivetest::Gadget* gadget = nullptr;
        EXPECT_THROW(readArchive(bytes, [&](auto& ar) { ar >> shape >> gadget; }), SerializationException);
        EXPECT_EQ(gadget, nullptr);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(archivetest::Probe::alive, 1);
        EXPECT_EQ(shape->size(), 4);
        delete shape;
        EXPECT_EQ(archivetest::Probe::alive, 0);
    }
}
