#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/AddressTranslator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/EndPointIp4.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/OptionsParser.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/detail/AddressResolver.h"
#include "tests/support/TempFolder.h"

using zeb::kvtnet::service::Address;
using zeb::kvtnet::service::AddressPtr;
using zeb::kvtnet::service::AddressTranslator;
using zeb::kvtnet::service::EndPointIp4;
using zeb::kvtnet::service::GlobalAddressComparator;
using zeb::kvtnet::service::detail::AddressResolverSim;
using zeb::kvtnet::service::detail::AddressResolverTgt;
using Bytes = std::vector<unsigned char>;

namespace {

std::string text(const AddressPtr& a) {
    return dynamic_cast<const EndPointIp4&>(*a).text();
}
AddressPtr at(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint16_t port) {
    return AddressPtr(new EndPointIp4(a, b, c, d, port));
}

template <class Write> Bytes writeArchive(Write write) {
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive archive(out, 3);
        zeb::serialization::IOutputArchive& framework = archive;
        write(framework);
    }
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

template <class Read> void readArchive(const Bytes& bytes, Read read) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    zeb::serialization::BinaryInputArchive archive(in, 3);
    zeb::serialization::IInputArchive& framework = archive;
    read(framework);
}

// Runs a test inside a fresh folder, which is the MAIN disk of a test node.
class InFolder {
public:
    InFolder() : m_folder("addressresolver") {
        char here[4096] = {};
        if (getcwd(here, sizeof here) != nullptr) {
            m_previous = here;
        }
        m_entered = !m_folder.path().empty() && chdir(m_folder.path().c_str()) == 0;
    }
    ~InFolder() {
        if (m_entered && !m_previous.empty()) {
            (void)chdir(m_previous.c_str());
        }
    }
    bool ok() const { return m_entered; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_folder.file(name), std::ios::binary);
        out << bytes;
    }

private:
    zeb::test::TempFolder m_folder;
    std::string m_previous;
    bool m_entered = false;
};

} // namespace

TEST(EndPointIp4Test, TextAndOrder) {
    EXPECT_EQ(EndPointIp4(192, 168, 100, 10, 19000).text(), "192.168.100.10:19000");
    EXPECT_EQ(EndPointIp4(256 + 1, 2, 3, 511, 4).text(), "1.2.3.255:4");
    // The first octet is the lowest byte of the compared value.
    EXPECT_EQ(EndPointIp4(192, 168, 100, 10, 0).address(), 0x0A64A8C0u);
    EXPECT_EQ(EndPointIp4(static_cast<std::uint32_t>(0), 7).text(), "0.0.0.0:7");

    auto& comparator = GlobalAddressComparator::instance();
    EXPECT_LT(comparator.compare(EndPointIp4(10, 0, 0, 2, 9), EndPointIp4(9, 0, 0, 3, 1)), 0);
    EXPECT_LT(comparator.compare(EndPointIp4(2, 0, 0, 1, 9), EndPointIp4(1, 0, 0, 2, 1)), 0);
    EXPECT_LT(comparator.compare(EndPointIp4(1, 1, 1, 1, 1), EndPointIp4(1, 1, 1, 1, 65535)), 0);
    EXPECT_GT(comparator.compare(EndPointIp4(1, 1, 1, 1, 65535), EndPointIp4(1, 1, 1, 1, 1)), 0);
    EXPECT_EQ(comparator.compare(EndPointIp4(1, 2, 3, 4, 5), EndPointIp4(1, 2, 3, 4, 5)), 0);
}

TEST(EndPointIp4Test, ArchiveFormByValueAndThroughAnAddressPointer) {
    const EndPointIp4 original(192, 168, 100, 10, 19000);
    // The empty address base, then the address value and the port, little-endian.
    const Bytes value = writeArchive([&](auto& ar) { ar << original; });
    const Bytes classInfo = {0x01, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes expected = classInfo;
    expected.insert(expected.end(), {0xC0, 0xA8, 0x64, 0x0A, 0x38, 0x4A});
    EXPECT_EQ(value, expected);
    EndPointIp4 loaded(1, 1, 1, 1, 1);
    readArchive(value, [&](auto& ar) { ar >> loaded; });
    EXPECT_EQ(loaded.text(), "192.168.100.10:19000");

    // Through a pointer the class travels by its key.
    AddressPtr held(new EndPointIp4(10, 1, 2, 3, 4000));
    const Bytes pointer = writeArchive([&](auto& ar) {
        const Address* raw = held.get();
        ar << raw;
    });
    const std::string key = EndPointIp4::kExportKey;
    expected = {0x00, 0x00, static_cast<unsigned char>(key.size()), 0, 0, 0};
    expected.insert(expected.end(), key.begin(), key.end());
    expected.insert(expected.end(), classInfo.begin(), classInfo.end());
    expected.insert(expected.end(), {10, 1, 2, 3, 0xA0, 0x0F});
    EXPECT_EQ(pointer, expected);
    Address* back = nullptr;
    readArchive(pointer, [&](auto& ar) { ar >> back; });
    const AddressPtr owned(back);
    ASSERT_NE(dynamic_cast<const EndPointIp4*>(back), nullptr);
    EXPECT_EQ(text(owned), "10.1.2.3:4000");
    EXPECT_EQ(GlobalAddressComparator::instance().compare(*owned, *held), 0);

    // A short archive is refused, not read past its end.
    for (std::size_t cut = 1; cut <= 6; ++cut) {
        Address* partial = nullptr;
        const Bytes shorter(pointer.begin(), pointer.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(readArchive(shorter, [&](auto& ar) { ar >> partial; }), zeb::exception::BaseException)
            << cut;
        EXPECT_EQ(partial, nullptr) << cut;
    }
}

TEST(AddressResolverTest, TargetResolver) {
    const AddressResolverTgt resolver(2);
    EXPECT_EQ(text(resolver.endPointOf(2)), "127.0.0.1:19000");
    EXPECT_EQ(text(resolver.endPointOf(7)), "192.168.100.10:19000");
    EXPECT_EQ(text(resolver.endPointOf(13)), "192.168.100.23:19000");
    EXPECT_EQ(resolver.moduleOf(at(192, 168, 100, 33, 19000)), 3);
    EXPECT_EQ(resolver.moduleOf(at(192, 168, 100, 32, 19000)), 2);
    EXPECT_EQ(resolver.moduleOf(at(127, 0, 0, 1, 19000)), -1);
    EXPECT_EQ(resolver.moduleOf(at(192, 168, 100, 33, 19001)), -1);
    for (const std::int32_t unknown : {-1, 5, 6, 8, 9, 14, 1000}) {
        EXPECT_THROW(resolver.endPointOf(unknown), zeb::exception::NoSuchElementException) << unknown;
    }
}

TEST(AddressResolverTest, PairIdsOfTheModuleTable) {
    const AddressResolverTgt resolver(0);
    EXPECT_EQ(resolver.pairId(7, 0), 20234);
    EXPECT_EQ(resolver.pairId(0, 7), 17694);
    EXPECT_THROW(resolver.pairId(5, 0), zeb::exception::NoSuchElementException);
    EXPECT_THROW(resolver.pairId(0, 5), zeb::exception::NoSuchElementException);
    // Every ordered pair of known modules has its own id in 16384..32767.
    const std::int32_t modules[] = {0, 1, 2, 3, 4, 7, 10, 11, 12, 13};
    std::vector<std::int32_t> seen;
    for (const std::int32_t a : modules) {
        for (const std::int32_t b : modules) {
            const std::int32_t id = resolver.pairId(a, b);
            EXPECT_GE(id, 16384);
            EXPECT_LE(id, 32767);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << a << "," << b;
            seen.push_back(id);
        }
    }
}

TEST(AddressResolverTest, SimulatedResolverDefaultsAndFileMappings) {
    const AddressResolverSim plain(19000, nullptr);
    EXPECT_EQ(text(plain.endPointOf(0)), "127.0.0.1:19000");
    EXPECT_EQ(text(plain.endPointOf(12)), "127.0.0.1:19012");
    EXPECT_EQ(plain.moduleOf(at(127, 0, 0, 1, 19012)), 12);
    EXPECT_EQ(plain.moduleOf(at(127, 0, 0, 1, 19005)), -1);
    // The module table's own end points are not where simulated nodes listen, yet they
    // still name their module.
    EXPECT_EQ(plain.moduleOf(at(192, 168, 100, 30, 19000)), 0);
    EXPECT_THROW(plain.endPointOf(5), zeb::exception::NoSuchElementException);
    EXPECT_EQ(plain.pairId(7, 0), 20234);

    const AddressResolverSim based(20000, nullptr);
    EXPECT_EQ(text(based.endPointOf(3)), "127.0.0.1:20003");
    EXPECT_EQ(based.moduleOf(at(127, 0, 0, 1, 20003)), 3);
    // Ports past the top wrap round.
    const AddressResolverSim wrapped(65530, nullptr);
    EXPECT_EQ(text(wrapped.endPointOf(13)), "127.0.0.1:7");

    auto file = std::make_shared<AddressTranslator>();
    zeb::kvtnet::service::parseAddressTranslations("192.168.100.31:19000 10.1.2.3:4000", *file);
    const AddressResolverSim mapped(19000, file);
    EXPECT_EQ(text(mapped.endPointOf(1)), "10.1.2.3:4000");
    EXPECT_EQ(mapped.moduleOf(at(10, 1, 2, 3, 4000)), 1);
    EXPECT_EQ(text(mapped.endPointOf(2)), "127.0.0.1:19002");
    EXPECT_EQ(mapped.moduleOf(at(127, 0, 0, 1, 19002)), 2);
}

TEST(AddressTranslatorTest, TranslationsBothWays) {
    AddressTranslator translator;
    const AddressPtr unknown = at(9, 9, 9, 9, 9);
    EXPECT_EQ(translator.translate(unknown).get(), unknown.get());
    EXPECT_EQ(translator.translateBack(unknown).get(), unknown.get());

    // A later line with the same first end point wins; two keys on one value answer the
    // key that orders first.
    zeb::kvtnet::service::parseAddressTranslations("2.0.0.1:1 5.5.5.5:5\n"
                                                   "1.0.0.2:1 5.5.5.5:5\n"
                                                   "3.3.3.3:3 6.6.6.6:6\n"
                                                   "3.3.3.3:3 7.7.7.7:7\n",
                                                   translator);
    EXPECT_EQ(translator.size(), 3u);
    EXPECT_EQ(text(translator.translate(at(3, 3, 3, 3, 3))), "7.7.7.7:7");
    EXPECT_EQ(text(translator.translateBack(at(5, 5, 5, 5, 5))), "2.0.0.1:1");
    const AddressPtr stale = at(6, 6, 6, 6, 6);
    EXPECT_EQ(translator.translateBack(stale).get(), stale.get());
}

TEST(AddressTranslatorTest, FileSyntax) {
    struct Accepted {
        const char* text;
        std::size_t mappings;
    } accepted[] = {
        {"", 0},
        {"# remark only\n   \n\n", 0},
        {"  1.2.3.4:5 6.7.8.9:10 # remark\r\n\n\r1.1.1.1 : 2   3.3.3.3: 4\n\r5.5.5.5:6 7.7.7.7:8", 3},
        {"10.0.0.1:19000 10.0.0.2:19001 10.0.0.3:19000 10.0.0.4:19001", 2},
        {"10.0.0.1:19000 10.0.0.2:19001#tight remark\r", 1},
        {"010.000.0.1:0019000 10.0.0.2:65535 ", 1},
    };
    for (const auto& c : accepted) {
        AddressTranslator parsed;
        EXPECT_NO_THROW(zeb::kvtnet::service::parseAddressTranslations(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.size(), c.mappings) << c.text;
    }
    AddressTranslator lineEnds[3];
    zeb::kvtnet::service::parseAddressTranslations("1.1.1.1:1 2.2.2.2:2\n3.3.3.3:3 4.4.4.4:4\n", lineEnds[0]);
    zeb::kvtnet::service::parseAddressTranslations("1.1.1.1:1 2.2.2.2:2\r\n3.3.3.3:3 4.4.4.4:4", lineEnds[1]);
    zeb::kvtnet::service::parseAddressTranslations("1.1.1.1:1 2.2.2.2:2\r3.3.3.3:3 4.4.4.4:4\r", lineEnds[2]);
    for (const auto& t : lineEnds) {
        EXPECT_EQ(t.size(), 2u);
        EXPECT_EQ(text(t.translate(at(3, 3, 3, 3, 3))), "4.4.4.4:4");
    }

    struct Rejected {
        const char* text;
        const char* message;
        int line;
        int column;
    } rejected[] = {
        {"1. 2.3.4:5 6.7.8.9:10", "Expected numeric literal", 1, 3},
        {"1.2.3:5 6.7.8.9:10", "Expected symbol '.'", 1, 6},
        {"1.2.3.4 6.7.8.9:10", "Expected symbol ':'", 1, 9},
        {"1.2.3.256:5 6.7.8.9:10", "Expected number in interval [0, 255]", 1, 10},
        {"1.2.3.4:65536 6.7.8.9:10", "Expected number in interval [0, 65535]", 1, 14},
        {"1.2.3.4:5\t6.7.8.9:10", "Expected numeric literal", 1, 10},
        {"\t1.2.3.4:5 6.7.8.9:10", "Expected numeric literal", 1, 1},
        {"1.2.3.4:5\n", "Expected numeric literal", 1, 0},
        {"1.2.3.4:5 6.7.8.9:10\n1.2.3.4:5 x", "Expected numeric literal", 1, 11},
        {"1.2.3.4:5 6.7.8.9:10 junk", "Expected numeric literal", 1, 22},
        {"1.2.3.4:5 6.7.8.9:", "Expected numeric literal", 1, 19},
    };
    for (const auto& c : rejected) {
        AddressTranslator parsed;
        try {
            zeb::kvtnet::service::parseAddressTranslations(c.text, parsed);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const zeb::exception::FileParseException& e) {
            EXPECT_EQ(e.text(), c.message) << c.text;
            EXPECT_EQ(e.parsedFile(), "Unknown");
            EXPECT_EQ(e.parsedLine(), c.line) << c.text;
            EXPECT_EQ(e.parsedColumn(), c.column) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // A number of any length is refused by its value, not read into a buffer.
    AddressTranslator parsed;
    const std::string endless = "1.2.3." + std::string(100000, '9') + ":5 6.7.8.9:10";
    EXPECT_THROW(zeb::kvtnet::service::parseAddressTranslations(endless, parsed),
                 zeb::exception::FileParseException);
}

TEST(AddressTranslatorTest, BuiltFromTheFileOfTheMainDisk) {
    InFolder folder;
    ASSERT_TRUE(folder.ok());
    // No file: an empty translator.
    EXPECT_EQ(zeb::kvtnet::service::buildAddressTranslator("kvtaddress.txt")->size(), 0u);

    folder.write("kvtaddress.txt", "# test rig\r\n192.168.100.10:19000 10.1.1.5:19010\r\n"
                                   "192.168.100.30:19000 10.1.1.5:19030\r\n");
    const auto translator = zeb::kvtnet::service::buildAddressTranslator("kvtaddress.txt");
    ASSERT_EQ(translator->size(), 2u);
    EXPECT_EQ(text(translator->translate(at(192, 168, 100, 30, 19000))), "10.1.1.5:19030");

    // A malformed file makes no translator; the file is left closed and can be read again.
    folder.write("kvtaddress.txt", "192.168.100.10:19000 10.1.1.5:19010\n192.168.100.30:19000 10.1.1.5\n");
    try {
        zeb::kvtnet::service::buildAddressTranslator("kvtaddress.txt");
        ADD_FAILURE() << "malformed file accepted";
    } catch (const zeb::exception::FileParseException& e) {
        EXPECT_EQ(e.text(), "Expected symbol ':'");
        EXPECT_EQ(e.parsedLine(), 2);
    }
    folder.write("kvtaddress.txt", "192.168.100.30:19000 10.1.1.5:19030");
    EXPECT_EQ(zeb::kvtnet::service::buildAddressTranslator("kvtaddress.txt")->size(), 1u);
}

TEST(OptionsParserTest, NameValuePairs) {
    const auto options = zeb::kvtnet::service::OptionsParser::parse(
        "kestrum 3 -port=20000 -flag\t-empty=\r\n-a=b=c =stray -port=1 ");
    ASSERT_EQ(options.entries().size(), 3u);
    ASSERT_NE(options.find("-port"), nullptr);
    EXPECT_EQ(*options.find("-port"), "20000");
    EXPECT_EQ(*options.find("-empty"), "");
    EXPECT_EQ(*options.find("-a"), "b=c");
    EXPECT_EQ(options.find("-flag"), nullptr);
    EXPECT_EQ(options.find("kestrum"), nullptr);
    EXPECT_EQ(options.find(""), nullptr);
}

TEST(OptionsParserTest, PortBase) {
    using zeb::kvtnet::service::OptionsParser;
    using zeb::kvtnet::service::readPortBase;
    struct Case {
        const char* text;
        int port;
    } cases[] = {
        {"", 19000},
        {"kestrum 0", 19000},
        {"kestrum 0 -port=19100", 19100},
        {"kestrum 0 -port 7", 19000},
        // Another option's "=" does not lend its value to a bare "-port".
        {"kestrum 0 -port -other=5", 19000},
        {"kestrum 0 -portable=5", 19000},
        {"-port=0", 0},
        {"-port=065535", 65535},
        {"-port=20000 -port=1", 20000},
        {"-port=123abc", 123},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readPortBase(OptionsParser::parse(c.text)), c.port) << c.text;
    }
    for (const char* bad : {"-port=65536", "-port=", "-port=x1", "-port=99999999999999999999"}) {
        try {
            readPortBase(OptionsParser::parse(bad));
            ADD_FAILURE() << bad;
        } catch (const zeb::exception::NoSuchArgumentException& e) {
            EXPECT_EQ(e.argument().rfind("-port=", 0), 0u) << e.argument();
        }
    }
}
