#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "Base/Base/Source/CommandLineOptions.h"
#include "Base/Base/Source/NodeEndPoint.h"
#include "Base/Hw/Posix/PcCommandLine.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/AddressTranslator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/detail/AddressResolver.h"
#include "tests/support/TempFolder.h"

using zeb::kvtnet::service::AddressPtr;
using zeb::kvtnet::service::AddressTranslator;
using zeb::kvtnet::service::EndPointIp4;
using zeb::kvtnet::service::GlobalAddressComparator;
using zeb::kvtnet::service::ModuleAddress;

namespace {
class OwnUnit : public zeb::DefaultModuleInfo {
public:
    explicit OwnUnit(std::int32_t unit) : m_unit(unit) { zeb::GlobalModuleInfo::instance().install(this); }
    ~OwnUnit() override { zeb::GlobalModuleInfo::instance().uninstall(this); }
    std::int32_t ownModuleNumber() const override { return m_unit; }

private:
    std::int32_t m_unit;
};

// A node folder (the MAIN disk) with its own start options.
class NodeFolder {
public:
    explicit NodeFolder(const char* commandLine) : m_folder("nodeendpoint") {
        char here[4096] = {};
        if (getcwd(here, sizeof here) != nullptr) {
            m_previous = here;
        }
        m_entered = !m_folder.path().empty() && chdir(m_folder.path().c_str()) == 0;
        pcSetCommandLineForTest(commandLine);
        CommandLineOptions::resetForTest();
    }
    ~NodeFolder() {
        pcSetCommandLineForTest(nullptr);
        CommandLineOptions::resetForTest();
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

std::string text(const EndPointIp4& e) {
    return e.text();
}
std::string text(const AddressPtr& a) {
    return dynamic_cast<const EndPointIp4&>(*a).text();
}
} // namespace

TEST(NodeEndPointTest, ListenEndPointFromTheAddressFile) {
    NodeFolder folder("kestrum 0");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(0);
    folder.write("kvtaddress.txt", "# own node\n192.168.100.30:19000 192.168.0.11:19011\n");

    EndPointIp4 own(1, 2, 3, 4, 5);
    ASSERT_TRUE(ownEndPoint(own));
    EXPECT_EQ(text(own), "192.168.0.11:19011");
    EXPECT_EQ(text(ownListenEndPoint()), "0.0.0.0:19011");
}

TEST(NodeEndPointTest, ListenPortFollowsThePortOptionWithoutAFile) {
    NodeFolder folder("kestrum 3 -port=20000");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(3);
    EXPECT_EQ(text(ownListenEndPoint()), "0.0.0.0:20003");
}

TEST(NodeEndPointTest, PortOptionFromTheOptionsFile) {
    NodeFolder folder("kestrum 3");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(3);
    folder.write("options.txt", "-port=20000");
    EXPECT_EQ(text(ownListenEndPoint()), "0.0.0.0:20003");
}

TEST(NodeEndPointTest, UnitOutsideTheModuleTableListensOnTheDefaultPort) {
    NodeFolder folder("kestrum 5");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(5);
    EndPointIp4 untouched(1, 2, 3, 4, 5);
    EXPECT_FALSE(ownEndPoint(untouched));
    EXPECT_EQ(text(untouched), "1.2.3.4:5");
    EXPECT_EQ(text(ownListenEndPoint()), "0.0.0.0:19000");
}

TEST(NodeEndPointTest, ModuleAddressEqualsTheResolvedEndPointInBothOrders) {
    NodeFolder folder("kestrum 0");
    ASSERT_TRUE(folder.ok());
    registerModuleAddressComparisons();
    const ModuleAddress display(10);
    const AddressPtr resolved = addressResolver().endPointOf(10);
    auto& comparator = GlobalAddressComparator::instance();
    EXPECT_EQ(comparator.compare(display, *resolved), 0);
    EXPECT_EQ(comparator.compare(*resolved, display), 0);
    const EndPointIp4 other(127, 0, 0, 1, 1);
    const int forward = comparator.compare(display, other);
    EXPECT_NE(forward, 0);
    EXPECT_EQ(comparator.compare(other, display), -forward);
}

TEST(NodeEndPointTest, SimulatedResolverDefaultsAndFileMappings) {
    zeb::kvtnet::service::detail::AddressResolverSim plain(19000, nullptr);
    EXPECT_EQ(text(plain.endPointOf(0)), "127.0.0.1:19000");
    EXPECT_EQ(text(plain.endPointOf(12)), "127.0.0.1:19012");
    EXPECT_EQ(plain.moduleOf(AddressPtr(new EndPointIp4(127, 0, 0, 1, 19012))), 12);
    EXPECT_EQ(plain.moduleOf(AddressPtr(new EndPointIp4(127, 0, 0, 1, 19005))), -1);
    EXPECT_THROW(plain.endPointOf(5), zeb::exception::NoSuchElementException);
    EXPECT_EQ(plain.pairId(7, 0), 20234);
    EXPECT_EQ(plain.pairId(0, 7), 17694);

    auto file = std::make_shared<AddressTranslator>();
    zeb::kvtnet::service::parseAddressTranslations("192.168.100.31:19000 10.1.2.3:4000", *file);
    zeb::kvtnet::service::detail::AddressResolverSim mapped(19000, file);
    EXPECT_EQ(text(mapped.endPointOf(1)), "10.1.2.3:4000");
    EXPECT_EQ(mapped.moduleOf(AddressPtr(new EndPointIp4(10, 1, 2, 3, 4000))), 1);
    EXPECT_EQ(text(mapped.endPointOf(2)), "127.0.0.1:19002");
}

TEST(NodeEndPointTest, AddressFileSyntax) {
    AddressTranslator parsed;
    // Accepted: leading blanks, comments after an entry, every kind of line end, blanks
    // around the colon, a last line without line end.
    EXPECT_NO_THROW(zeb::kvtnet::service::parseAddressTranslations(
        "  1.2.3.4:5 6.7.8.9:10 # remark\r\n\n\r1.1.1.1 : 2   3.3.3.3: 4\n\r5.5.5.5:6 7.7.7.7:8", parsed));
    EXPECT_EQ(parsed.size(), 3u);

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1. 2.3.4:5 6.7.8.9:10", "Expected numeric literal"},
        {"1.2.3:5 6.7.8.9:10", "Expected symbol '.'"},
        {"1.2.3.4 6.7.8.9:10", "Expected symbol ':'"},
        {"1.2.3.256:5 6.7.8.9:10", "Expected number in interval [0, 255]"},
        {"1.2.3.4:65536 6.7.8.9:10", "Expected number in interval [0, 65535]"},
        {"1.2.3.4:5\t6.7.8.9:10", "Expected numeric literal"},
        {"1.2.3.4:5\n", "Expected numeric literal"},
    };
    for (const auto& c : cases) {
        try {
            zeb::kvtnet::service::parseAddressTranslations(c.text, parsed);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const zeb::exception::FileParseException& e) {
            EXPECT_EQ(e.text(), c.message) << c.text;
            EXPECT_EQ(e.parsedFile(), "Unknown");
            EXPECT_GE(e.parsedLine(), 1);
        }
    }
}
