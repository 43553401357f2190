#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/RamDisk.h"

namespace {

class RamDiskTest : public ::testing::Test {
protected:
    void SetUp() override { AssertHandler::instance().resetForTest(); }
    int asserts() const { return AssertHandler::instance().count(); }
    RamDisk m_disk;
};

std::string readAll(RamDisk& disk, const std::string& name) {
    const int h = disk.open(name, 5);
    std::string bytes;
    for (int c = disk.readChar(h); c >= 0; c = disk.readChar(h)) {
        bytes.push_back(static_cast<char>(c));
    }
    disk.close(h);
    return bytes;
}

} // namespace

TEST_F(RamDiskTest, OpenRefusals) {
    EXPECT_EQ(m_disk.open("MISSING.TXT", 1), -1);
    EXPECT_EQ(m_disk.open("MISSING.TXT", 5), -1);
    EXPECT_EQ(asserts(), 0);
    EXPECT_EQ(m_disk.open("A.TXT", 3), -1);
    EXPECT_EQ(m_disk.open("A.TXT", 7), -1);
    EXPECT_EQ(m_disk.open("A.TXT", 9), -1);
    EXPECT_EQ(asserts(), 3);
    EXPECT_EQ(m_disk.countFiles(), 0);
    // A file already open refuses a second open.
    const int h = m_disk.open("A.TXT", 2);
    ASSERT_GE(h, 0);
    EXPECT_EQ(m_disk.open("A.TXT", 1), -1);
    EXPECT_TRUE(m_disk.close(h));
    // A handle of -1 is refused with a report.
    EXPECT_FALSE(m_disk.close(-1));
    EXPECT_EQ(m_disk.readChar(-1), -1);
}

TEST_F(RamDiskTest, FullDisk) {
    for (int i = 0; i < RamDisk::kFileSlots; ++i) {
        const int h = m_disk.open("F" + std::to_string(i) + ".", 6);
        ASSERT_EQ(h, i);
        m_disk.close(h);
    }
    EXPECT_EQ(m_disk.open("ONEMORE.", 6), -1);
    EXPECT_EQ(m_disk.countFiles(), 100);
    // An existing name still opens; freeing a slot makes room again.
    EXPECT_EQ(m_disk.open("F7.", 2), 7);
    m_disk.close(7);
    EXPECT_TRUE(m_disk.remove("F3."));
    EXPECT_EQ(m_disk.open("ONEMORE.", 6), 3);
    m_disk.close(3);
}

TEST_F(RamDiskTest, ClusterAccounting) {
    std::vector<unsigned char> data(1200);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<unsigned char>(i * 7);
    }
    int h = m_disk.open("BIG.BIN", 6);
    ASSERT_GE(h, 0);
    EXPECT_EQ(m_disk.writeBlock(h, data.data(), 100, 12), 1200);
    EXPECT_EQ(m_disk.size(h), 1200);
    m_disk.close(h);
    double total = 0;
    double free = 0;
    m_disk.totalSizeMB(total);
    m_disk.freeSizeMB(free);
    EXPECT_DOUBLE_EQ(total, 1500.0 / 1048576.0); // three clusters
    EXPECT_DOUBLE_EQ(free, 0.0);
    const std::string back = readAll(m_disk, "BIG.BIN");
    EXPECT_EQ(back, std::string(data.begin(), data.end()));

    // Removing an open file is refused.
    h = m_disk.open("BIG.BIN", 5);
    EXPECT_FALSE(m_disk.remove("BIG.BIN"));
    m_disk.close(h);
    EXPECT_TRUE(m_disk.remove("BIG.BIN"));
    m_disk.freeSizeMB(free);
    EXPECT_DOUBLE_EQ(free, 1500.0 / 1048576.0);
    // New files take the spare clusters before new memory.
    h = m_disk.open("SMALL.BIN", 6);
    m_disk.writeBlock(h, data.data(), 1, 600);
    m_disk.close(h);
    m_disk.totalSizeMB(total);
    m_disk.freeSizeMB(free);
    EXPECT_DOUBLE_EQ(total, 1500.0 / 1048576.0);
    EXPECT_DOUBLE_EQ(free, 500.0 / 1048576.0);
    // Rewriting truncates: the clusters go back to the spare chain.
    h = m_disk.open("SMALL.BIN", 6);
    m_disk.close(h);
    m_disk.freeSizeMB(free);
    EXPECT_DOUBLE_EQ(free, 1500.0 / 1048576.0);
}

TEST_F(RamDiskTest, AppendContinuesLastCluster) {
    struct Case {
        int first;
        int appended;
        double clusters;
    } cases[] = {{100, 50, 1}, {500, 1, 2}, {499, 2, 2}, {0, 10, 1}};
    for (const auto& c : cases) {
        RamDisk disk;
        std::string expected;
        int h = disk.open("A.BIN", 6);
        for (int i = 0; i < c.first; ++i) {
            disk.writeChar(h, 'a' + i % 26);
            expected.push_back(static_cast<char>('a' + i % 26));
        }
        disk.close(h);
        h = disk.open("A.BIN", 8);
        for (int i = 0; i < c.appended; ++i) {
            disk.writeChar(h, '0' + i % 10);
            expected.push_back(static_cast<char>('0' + i % 10));
        }
        EXPECT_EQ(disk.size(h), c.first + c.appended);
        disk.close(h);
        double total = 0;
        disk.totalSizeMB(total);
        EXPECT_DOUBLE_EQ(total, c.clusters * 500 / 1048576.0) << c.first << "+" << c.appended;
        EXPECT_EQ(readAll(disk, "A.BIN"), expected) << c.first << "+" << c.appended;
    }
}

TEST_F(RamDiskTest, TextLines) {
    int h = m_disk.open("T.TXT", 2);
    EXPECT_TRUE(m_disk.writeText(h, "a\nb", true));
    m_disk.close(h);
    EXPECT_EQ(readAll(m_disk, "T.TXT"), "a\r\nb\r\n");

    h = m_disk.open("T.TXT", 1);
    std::string line;
    EXPECT_TRUE(m_disk.readLine(h, line, false));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(m_disk.readLine(h, line, true));
    EXPECT_EQ(line, "b\n");
    EXPECT_FALSE(m_disk.readLine(h, line, false));
    EXPECT_TRUE(m_disk.atEnd(h));
    // writeText refuses a read mode without a report.
    const int before = asserts();
    EXPECT_FALSE(m_disk.writeText(h, "x", false));
    EXPECT_EQ(asserts(), before);
    m_disk.close(h);

    // A line too long for the buffer is reported and refused.
    h = m_disk.open("T.TXT", 1);
    char small[1];
    EXPECT_FALSE(m_disk.readLine(h, small, sizeof small, false));
    EXPECT_EQ(asserts(), before + 1);
    m_disk.close(h);

    // An empty file reads as ended at once.
    h = m_disk.open("E.TXT", 2);
    m_disk.close(h);
    h = m_disk.open("E.TXT", 1);
    EXPECT_TRUE(m_disk.atEnd(h));
    EXPECT_EQ(m_disk.readChar(h), -1);
    m_disk.close(h);
}
