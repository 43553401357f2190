#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Base/Hw/Posix/DDNVRam.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/TempFolder.h"

namespace {
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST(NvRamFileTest, FirstStartCreatesTheNodesFileWithOneMebibyteOfZeros) {
    zeb::test::TempFolder folder("nvram");
    zeb::test::AssertReportRecorder asserts;
    DDNVRam driver(folder.path(), "3");
    EXPECT_TRUE(driver.isMapped());
    EXPECT_EQ(folder.file("NVSRAM3.DAT"), driver.path());
    EXPECT_TRUE(nvRamDriverExists());

    const std::vector<unsigned char> bytes = fileBytes(folder.file("NVSRAM3.DAT"));
    ASSERT_EQ(1048576u, bytes.size());
    for (unsigned char b : bytes) {
        ASSERT_EQ(0, b);
    }
    ASSERT_NE(nullptr, driver.device(0));
    ASSERT_NE(nullptr, driver.device(1));
    EXPECT_EQ(nullptr, driver.device(2));
    EXPECT_EQ(nullptr, driver.device(-1));
    EXPECT_EQ(6, driver.device(0)->banks());
    EXPECT_EQ(131072u, driver.device(0)->bankSize());
    EXPECT_EQ(1, driver.device(1)->banks());
    EXPECT_EQ(262144u, driver.device(1)->bankSize());
    EXPECT_EQ(0, asserts.count());
}

TEST(NvRamFileTest, WritesAreInTheFileWhenTheyReturnAndAreFoundAgainOnTheNextStart) {
    zeb::test::TempFolder folder("nvram");
    zeb::test::AssertReportRecorder asserts;
    const unsigned char one[4] = {1, 2, 3, 4};
    const unsigned char two[3] = {9, 8, 7};
    {
        DDNVRam driver(folder.path(), "N");
        ASSERT_TRUE(driver.device(1)->write(0, 0, one, 4));
        ASSERT_TRUE(driver.device(0)->write(5, 10, two, 3));
        // Before the driver goes: the file holds the data already.
        const std::vector<unsigned char> bytes = fileBytes(folder.file("NVSRAMN.DAT"));
        ASSERT_EQ(1048576u, bytes.size());
        EXPECT_EQ(1, bytes[786432]);
        EXPECT_EQ(4, bytes[786435]);
        EXPECT_EQ(9, bytes[5 * 131072 + 10]);
    }
    DDNVRam again(folder.path(), "N");
    unsigned char probe[4] = {};
    ASSERT_TRUE(again.device(1)->read(0, 0, probe, 4));
    EXPECT_EQ(0, std::memcmp(one, probe, 4));
    EXPECT_EQ(0, asserts.count());
}

TEST(NvRamFileTest, AShorterFileGrowsAndKeepsItsContents) {
    zeb::test::TempFolder folder("nvram");
    {
        std::ofstream out(folder.file("NVSRAMS.DAT"), std::ios::binary);
        out.write("\x05\x06", 2);
    }
    DDNVRam driver(folder.path(), "S");
    struct stat info {};
    ASSERT_EQ(0, stat(folder.file("NVSRAMS.DAT").c_str(), &info));
    EXPECT_EQ(1048576, info.st_size);
    unsigned char probe[2] = {};
    ASSERT_TRUE(driver.device(0)->read(0, 0, probe, 2));
    EXPECT_EQ(5, probe[0]);
    EXPECT_EQ(6, probe[1]);
}

TEST(NvRamFileTest, AFileThatCannotBeOpenedAssertsAndTheDevicesStillWorkInMemory) {
    zeb::test::TempFolder folder("nvram");
    zeb::test::AssertReportRecorder asserts;
    DDNVRam driver(folder.file("missing/folder"), "X");
    EXPECT_FALSE(driver.isMapped());
    EXPECT_GE(asserts.count(), 1);
    const unsigned char value = 42;
    unsigned char probe = 0;
    ASSERT_TRUE(driver.device(0)->write(0, 0, &value, 1));
    ASSERT_TRUE(driver.device(0)->read(0, 0, &probe, 1));
    EXPECT_EQ(42, probe);
}

TEST(NvRamFileTest, TheFileIsNotSharedWithASecondDriver) {
    zeb::test::TempFolder folder("nvram");
    zeb::test::AssertReportRecorder asserts;
    DDNVRam first(folder.path(), "L");
    ASSERT_TRUE(first.isMapped());
    DDNVRam second(folder.path(), "L");
    EXPECT_FALSE(second.isMapped());
    EXPECT_GE(asserts.count(), 1);
}
