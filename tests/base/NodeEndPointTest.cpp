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
#include "Base/ZEBGeneral/Source/kvtnet/service/GlobalAddressComparator.h"
#include "tests/support/TempFolder.h"

using zeb::kvtnet::service::AddressPtr;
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
    resetAddressResolverForTest();
    // No registration here: the program did it before main.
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

TEST(NodeEndPointTest, ComparisonsFollowTheAddressFileOfTheHeldResolver) {
    NodeFolder folder("kestrum 0");
    ASSERT_TRUE(folder.ok());
    folder.write("kvtaddress.txt", "192.168.100.20:19000 192.168.0.20:19010\n");
    resetAddressResolverForTest();
    auto& comparator = GlobalAddressComparator::instance();
    const ModuleAddress display(10);
    const EndPointIp4 mapped(192, 168, 0, 20, 19010);
    EXPECT_EQ(comparator.compare(display, mapped), 0);
    EXPECT_EQ(comparator.compare(mapped, display), 0);
    EXPECT_TRUE(display == mapped);
    // Neither the table's nor the simulated default end point is the display any more.
    EXPECT_NE(comparator.compare(display, EndPointIp4(192, 168, 100, 20, 19000)), 0);
    EXPECT_NE(comparator.compare(EndPointIp4(127, 0, 0, 1, 19010), display), 0);
    // A module without an entry cannot be compared.
    EXPECT_THROW(comparator.compare(ModuleAddress(5), mapped), zeb::exception::NoSuchElementException);
    // Later changes to the file do not reach the held resolver.
    folder.write("kvtaddress.txt", "");
    EXPECT_EQ(comparator.compare(display, mapped), 0);
    resetAddressResolverForTest();
}

TEST(NodeEndPointTest, TargetResolverFromTheFactory) {
    NodeFolder folder("kestrum 2 -port=20000");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(2);
    folder.write("kvtaddress.txt", "192.168.100.32:19000 10.0.0.1:1\n");
    // Neither the file nor the port option matter on a rig module.
    const auto resolver = createAddressResolver(false);
    EXPECT_EQ(text(resolver->endPointOf(2)), "127.0.0.1:19000");
    EXPECT_EQ(text(resolver->endPointOf(3)), "192.168.100.33:19000");
    const auto simulated = createAddressResolver(true);
    EXPECT_EQ(text(simulated->endPointOf(2)), "10.0.0.1:1");
    EXPECT_EQ(text(simulated->endPointOf(3)), "127.0.0.1:20003");
}

TEST(NodeEndPointTest, MalformedAddressFileIsReportedAndNotKept) {
    NodeFolder folder("kestrum 0");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(0);
    folder.write("kvtaddress.txt", "192.168.100.30:19000 192.168.0.11\n");
    resetAddressResolverForTest();
    EndPointIp4 untouched(1, 2, 3, 4, 5);
    try {
        ownEndPoint(untouched);
        ADD_FAILURE() << "malformed file accepted";
    } catch (const zeb::exception::FileParseException& e) {
        EXPECT_EQ(e.text(), "Expected symbol ':'");
        EXPECT_NE(std::string(e.what()).find("Expected symbol ':'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(text(untouched), "1.2.3.4:5");
    EXPECT_THROW(ownListenEndPoint(), zeb::exception::FileParseException);
    EXPECT_THROW(addressResolver(), zeb::exception::FileParseException);
    // The failed making left no resolver behind: the mended file is read on the next use.
    folder.write("kvtaddress.txt", "192.168.100.30:19000 192.168.0.11:19011\n");
    EXPECT_EQ(text(addressResolver().endPointOf(0)), "192.168.0.11:19011");
    EXPECT_EQ(text(ownListenEndPoint()), "0.0.0.0:19011");
    resetAddressResolverForTest();
}

TEST(NodeEndPointTest, BadPortOptionIsReported) {
    NodeFolder folder("kestrum 1 -port=70000");
    ASSERT_TRUE(folder.ok());
    OwnUnit unit(1);
    EXPECT_THROW(ownListenEndPoint(), zeb::exception::NoSuchArgumentException);
}
