#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/TempFolder.h"
#include "tests/support/DataBaseTestSupport.h"

using zeb::test::AssertReportRecorder;
using zeb::test::DataBaseNode;
using zeb::test::NodeModuleInfo;

namespace {

enum : std::int32_t { kCount = 20, kRatio = 21, kName = 22, kRamFlag = 23 };

void fillTable(DataBaseTable& table, double countDefault = 1) {
    table.add(DataBaseTableItem(kCount, "DBI_COUNT", DBT_LONG, 0, 0, 2, 0, countDefault, 1000));
    table.add(DataBaseTableItem(kRatio, "DBI_RATIO", DBT_FLOAT, 0, 0, 1, 0, 0.5, 1));
    table.add(DataBaseTableItem(kName, "DBI_NAME", 0, 0, 12, "none"));
    table.add(DataBaseTableItem(kRamFlag, "DBI_RAM_FLAG", DBT_BOOL, 1, 0, 1, 0, 0, 1));
    table.add(
        DataBaseTableItem(DBI_LOGIN_OP_PASSWD, "DBI_LOGIN_OP_PASSWD", DBT_LONG, 0, 0, 4, 0, 0, 99999999));
}

DataBaseIdent at(NodeModuleInfo& info, std::int32_t id, std::int32_t index = 0) {
    return DataBaseIdent(id, 0, index, &info);
}

// Waits (bounded) for one byte from the pipe.
bool awaitByte(int fd, char& c) {
    pollfd waiting{fd, POLLIN, 0};
    return poll(&waiting, 1, 10000) == 1 && read(fd, &c, 1) == 1;
}

} // namespace

TEST(DataBasePersistence, AValueWrittenBeforeAKillIsThereAfterTheRestart) {
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("dbkill");
    int pipeFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        DDNVRam nvFile(folder.path(), "KILLNODE");
        NodeModuleInfo info(0, 0);
        DataBaseTable table;
        fillTable(table);
        DataBaseNode node(*nvFile.device(0), table, &info);
        IZEBDataBase db(node.db.get(), &table, &info);
        const bool ok = db.setLong(at(info, kCount, 1), 777) &&
                        db.setString(at(info, kName), ZEBString("kept")) &&
                        db.setBool(at(info, kRamFlag), true);
        (void)!write(pipeFds[1], ok ? "y" : "n", 1);
        pause(); // killed here, without any orderly end
        _exit(0);
    }
    close(pipeFds[1]);
    char c = 0;
    const bool written = awaitByte(pipeFds[0], c);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(written);
    ASSERT_EQ('y', c);
    ASSERT_TRUE(WIFSIGNALED(status));

    AssertReportRecorder asserts;
    DDNVRam nvFile(folder.path(), "KILLNODE");
    NodeModuleInfo info(0, 0);
    DataBaseTable table;
    fillTable(table);
    DataBaseNode node(*nvFile.device(0), table, &info);
    EXPECT_FALSE(node.db->wasReset());
    IZEBDataBase db(node.db.get(), &table, &info);
    EXPECT_EQ(777, db.getLong(at(info, kCount, 1)));
    EXPECT_EQ(1, db.getLong(at(info, kCount, 0)));
    bool ok = false;
    ZEBString name;
    EXPECT_TRUE(db.getString(at(info, kName), ok, name));
    EXPECT_STREQ("kept", name.text());
    EXPECT_FALSE(db.getBool(at(info, kRamFlag))) << "a RAM item starts from its default";
    EXPECT_EQ(0, asserts.count());
}

TEST(DataBasePersistence, AChangedLayoutResetsEveryItemToItsDefaults) {
    zeb::memory::BufferMemoryDevice device(6, 131072, nullptr);
    NodeModuleInfo info(0, 0);
    DataBaseTable table;
    fillTable(table);
    {
        DataBaseNode node(device, table, &info);
        IZEBDataBase db(node.db.get(), &table, &info);
        ASSERT_TRUE(db.setLong(at(info, kCount, 0), 300));
        ASSERT_TRUE(db.setFloat(at(info, kRatio), 0.75));
    }
    DataBaseTable changed;
    fillTable(changed, 2);
    {
        DataBaseNode node(device, changed, &info);
        EXPECT_TRUE(node.db->wasReset());
        IZEBDataBase db(node.db.get(), &changed, &info);
        EXPECT_EQ(2, db.getLong(at(info, kCount, 0)));
        EXPECT_DOUBLE_EQ(0.5, db.getFloat(at(info, kRatio)));
        ASSERT_TRUE(db.setLong(at(info, kCount, 0), 9));
    }
    // The new layout was stored: the next start keeps the values.
    DataBaseNode node(device, changed, &info);
    EXPECT_FALSE(node.db->wasReset());
    EXPECT_EQ(9, IZEBDataBase(node.db.get(), &changed, &info).getLong(at(info, kCount, 0)));
}

TEST(DataBasePersistence, ADamagedItemIsFoundByItsChecksumReportedAndReset) {
    zeb::memory::BufferMemoryDevice device(6, 131072, nullptr);
    NodeModuleInfo info(0, 0);
    DataBaseTable table;
    fillTable(table);
    {
        DataBaseNode node(device, table, &info);
        IZEBDataBase db(node.db.get(), &table, &info);
        ASSERT_TRUE(db.setLong(at(info, kCount, 0), 0x35A));
        ASSERT_TRUE(db.setFloat(at(info, kRatio), 0.25));
    }
    // Flip one bit of the stored count: find its bytes on the device.
    bool flipped = false;
    for (int bank = 0; bank < 6 && !flipped; ++bank) {
        std::vector<unsigned char> bytes(131072);
        ASSERT_TRUE(device.read(bank, 0, bytes.data(), static_cast<std::int32_t>(bytes.size())));
        for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
            if (bytes[i] == 0x5A && bytes[i + 1] == 0x03 && bytes[i + 2] == 0 && bytes[i + 3] == 0) {
                bytes[i] ^= 0x01;
                ASSERT_TRUE(device.write(bank, static_cast<std::uint32_t>(i), &bytes[i], 1));
                flipped = true;
                break;
            }
        }
    }
    ASSERT_TRUE(flipped);

    AssertReportRecorder asserts;
    DataBaseNode node(device, table, &info);
    IZEBDataBase db(node.db.get(), &table, &info);
    EXPECT_TRUE(asserts.contains("Db id 20 checksum error"));
    EXPECT_EQ(1, asserts.count()) << "only the damaged item is reported";
    EXPECT_EQ(1, db.getLong(at(info, kCount, 0))) << "the damaged item is back at its defaults";
    EXPECT_DOUBLE_EQ(0.25, db.getFloat(at(info, kRatio))) << "the sound item keeps its value";
}

// ---------------------------------------------------------------------------------------
// Images and their .dbl text files

namespace {
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zeb_dbl_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        IDisk().setWriteProtection(false);
        fillTable(table);
    }
    void TearDown() override {
        IDisk().setWriteProtection(true);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    static ZEBFileInfo disk(const char* name) {
        return ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(name), FF_ST, false);
    }
    std::string get(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_dir + "/" + name, std::ios::binary);
        out << bytes;
    }

    std::string m_dir;
    std::filesystem::path m_previous;
    NodeModuleInfo info{0, 0};
    DataBaseTable table;
};
} // namespace

TEST_F(ImageFiles, SavedImageLoadedOnAFreshNodeReproducesEveryPersistentValueButNoSecret) {
    zeb::memory::BufferMemoryDevice deviceA(6, 131072, nullptr);
    {
        DataBaseNode node(deviceA, table, &info);
        IZEBDataBase db(node.db.get(), &table, &info);
        ASSERT_TRUE(db.setLongVector(at(info, kCount), {12, 999}));
        ASSERT_TRUE(db.setFloat(at(info, kRatio), 0.125));
        ASSERT_TRUE(db.setString(at(info, kName), ZEBString("drill rig 7")));
        ASSERT_TRUE(db.setLong(at(info, DBI_LOGIN_OP_PASSWD, 0), 4711));
        ZEBDataBaseImage image;
        ASSERT_TRUE(node.db->exportImage(image));
        ZEBDiskFile file(disk("TESTMOD.DBL"));
        ASSERT_TRUE(image.save(file, table.layoutChecksum(), "TESTMOD"));
    }
    const std::string text = get("TESTMOD.DBL");
    EXPECT_EQ(0u, text.find("DBL1\t")) << text;
    EXPECT_NE(std::string::npos, text.find("20\t0\t1\t0\t999\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("21\t0\t0\t1\t0.125\r\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("4711")) << "a secret is never written to a text export";
    EXPECT_EQ(std::string::npos, text.find("-328\t")) << text;

    zeb::memory::BufferMemoryDevice deviceB(6, 131072, nullptr);
    DataBaseNode node(deviceB, table, &info);
    ZEBDataBaseImage image;
    ZEBDiskFile file(disk("TESTMOD.DBL"));
    int bad = -1;
    std::uint32_t layout = 0;
    ASSERT_TRUE(image.load(file, bad, &layout));
    EXPECT_EQ(0, bad);
    EXPECT_EQ(table.layoutChecksum(), layout);
    node.db->setImportPauseMs(0);
    ASSERT_TRUE(node.db->importImage(image));
    IZEBDataBase db(node.db.get(), &table, &info);
    std::vector<std::int32_t> counts;
    ASSERT_TRUE(db.getLongVector(at(info, kCount), counts));
    EXPECT_EQ((std::vector<std::int32_t>{12, 999}), counts);
    EXPECT_DOUBLE_EQ(0.125, db.getFloat(at(info, kRatio)));
    bool ok = false;
    ZEBString name;
    ASSERT_TRUE(db.getString(at(info, kName), ok, name));
    EXPECT_STREQ("drill rig 7", name.text());
    EXPECT_EQ(0, db.getLong(at(info, DBI_LOGIN_OP_PASSWD, 0))) << "the secret kept its default";
}

TEST_F(ImageFiles, BadLinesAreSkippedAndCountedAndValuesAboveTheMaximumStoreTheMaximum) {
    put("PART.DBL", std::string("DBL1\t0\tTESTMOD\r\n"
                                "20\t0\t0\t0\t5000\r\n"      // above the maximum 1000
                                "20\t0\t1\t0\t1e12\r\n"      // beyond a long: kept as the nearest long
                                "21\t0\t0\t1\tabc\r\n"       // not a number
                                "20\t0\t0\t0\r\n"            // a field short
                                "20\t0\t0\t9\t1\r\n"         // no such type
                                "20\t0\t999\t0\t1\r\n"       // index beyond any item
                                "22\t0\t0\t3\tzz000000\r\n") // not hex
                        + std::string(5000, '7') + "\r\n"    // far too long
                        + "\n"
                          "21\t0\t0\t1\t0.75\n"); // LF alone is accepted
    zeb::memory::BufferMemoryDevice device(6, 131072, nullptr);
    DataBaseNode node(device, table, &info);
    ZEBDataBaseImage image;
    ZEBDiskFile file(disk("PART.DBL"));
    int bad = 0;
    ASSERT_TRUE(image.load(file, bad));
    EXPECT_EQ(6, bad);
    node.db->setImportPauseMs(0);
    ASSERT_TRUE(node.db->importImage(image));
    IZEBDataBase db(node.db.get(), &table, &info);
    EXPECT_EQ(1000, db.getLong(at(info, kCount, 0)));
    EXPECT_EQ(1000, db.getLong(at(info, kCount, 1)));
    EXPECT_DOUBLE_EQ(0.75, db.getFloat(at(info, kRatio)));
    bool ok = false;
    ZEBString name;
    ASSERT_TRUE(db.getString(at(info, kName), ok, name));
    EXPECT_STREQ("none", name.text()) << "elements absent from the image keep their value";

    put("NOHEADER.DBL", "20\t0\t0\t0\t5\r\n");
    ZEBDiskFile noHeader(disk("NOHEADER.DBL"));
    ZEBDataBaseImage other;
    EXPECT_FALSE(other.load(noHeader, bad));
    EXPECT_EQ(0, other.count());
    ZEBDiskFile missing(disk("MISSING.DBL"));
    EXPECT_FALSE(other.load(missing, bad));
}
