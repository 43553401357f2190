#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBGeneral/Source/DbItem.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"
#include "Base/ZEBGeneral/Source/memory/INvRamUpdater.h"
#include "Base/ZEBGeneral/Source/memory/MultiSizeMemoryPool.h"
#include "Base/ZEBGeneral/Source/memory/NvRam.h"
#include "Base/ZEBGeneral/Source/memory/NvRamProxy.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/TempFolder.h"

using namespace zeb::memory;

namespace {

// Copies each request to NV-RAM at once, so a test sees NV-RAM as the writer task leaves it.
class ImmediateUpdater : public INvRamUpdater {
public:
    ImmediateUpdater(IMemory& nvRam, IMemory& ram) : m_nvRam(nvRam), m_ram(ram) {}
    bool requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(m_ram.sizeOf(ramHandle)));
        return m_ram.read(ramHandle, bytes.data()) && m_nvRam.write(nvHandle, bytes.data());
    }
    bool requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle, std::int32_t index) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(m_ram.elementSize(ramHandle)));
        return m_ram.readElement(ramHandle, bytes.data(), index) &&
               m_nvRam.writeElement(nvHandle, bytes.data(), index);
    }
    IMemoryPool* memoryPool() override { return &m_pool; }

private:
    IMemory& m_nvRam;
    IMemory& m_ram;
    MultiSizeMemoryPool m_pool{32, nullptr};
};

class PlainMutex : public zeb::ZEBMutexBase {
public:
    void lock() override { m_mutex.lock(); }
    bool lockTimeout(int) override { return m_mutex.try_lock(); }
    void unlock() override { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// One start of a node: NV-RAM stores over the node's (lasting) device, and a database.
struct NodeStart {
    NodeStart(BufferMemoryDevice& device, const DataBaseTable& table)
        : nvRam(&device), updater(nvRam, ram), proxy(&nvRam, &ram, &updater, &mutex, 500),
          db(std::make_unique<StandAloneDataBase>(&table, &proxy)) {}
    NvRam nvRam;
    Ram ram;
    ImmediateUpdater updater;
    PlainMutex mutex;
    NvRamProxy proxy;
    std::unique_ptr<StandAloneDataBase> db;
};

enum : std::int32_t {
    kLongs = 10,
    kFloat = 11,
    kBoolRam = 12,
    kText = 13,
    kRetained = 14,
    kDoubles = 15,
    kWide = 16,
    kWord = 17,
};

void fillTable(DataBaseTable& table, double longDefault = 5) {
    table.add(DataBaseTableItem(kLongs, "DBI_LONGS", DBT_LONG, 0, 0, 3, -100, longDefault, 100));
    table.add(DataBaseTableItem(kFloat, "DBI_FLOAT", DBT_FLOAT, 0, 0, 1, 0, 1.5, 10));
    table.add(DataBaseTableItem(kBoolRam, "DBI_BOOL", DBT_BOOL, 1, 0, 1, 0, 1, 1));
    table.add(DataBaseTableItem(kText, "DBI_TEXT", 0, 0, 10, "abc"));
    table.add(DataBaseTableItem(kRetained, "DBI_RETAINED", DBT_DWORD, 2, 0, 2, 0, 7, 4294967295.0));
    const std::vector<double> pair{0.25, -0.5};
    table.add(DataBaseTableItem(kDoubles, "DBI_DOUBLES", DBT_DOUBLE, 0, 0, 2, -1, 0, 1, 0, &pair));
    table.add(DataBaseTableItem(kWide, "DBI_WIDE", 0, 0, 5, ZEBStringUC(u"xy")));
    table.add(DataBaseTableItem(kWord, "DBI_WORD", DBT_WORD, 0, 0, 1, 0, 300, 65535));
}

DataBaseIdent at(std::int32_t id, std::int32_t index = 0) {
    return DataBaseIdent(id, 0, index);
}

std::int32_t readLong(ZEBDataBase& db, std::int32_t id, std::int32_t index) {
    std::int32_t value = 0;
    std::int32_t error = -1;
    EXPECT_TRUE(db.read(at(id, index), value, error)) << id << "/" << index;
    EXPECT_EQ(DBE_OK, error);
    return value;
}

std::string readText(ZEBDataBase& db) {
    ZEBString text;
    std::int32_t error = -1;
    EXPECT_TRUE(db.read(at(kText), text, error));
    return text.text();
}

// Every persistent and retained value set away from its default.
void writeNonDefaults(ZEBDataBase& db) {
    ASSERT_TRUE(db.writeVector(at(kLongs), std::vector<std::int32_t>{-7, 8, 99}, true));
    ASSERT_TRUE(db.write(at(kFloat), 2.75f));
    ASSERT_TRUE(db.write(at(kBoolRam), false));
    ASSERT_TRUE(db.write(at(kText), ZEBString("hello")));
    ASSERT_TRUE(db.writeVector(at(kRetained), std::vector<std::uint32_t>{4000000000u, 1u}, true));
    ASSERT_TRUE(db.writeVector(at(kDoubles), std::vector<double>{0.125, 0.875}, true));
    ASSERT_TRUE(db.write(at(kWide), ZEBStringUC(u"wxyz")));
    ASSERT_TRUE(db.write(at(kWord), std::uint16_t{65000}));
}

} // namespace

// A filled item table and the NV-RAM device a node keeps it in, with assertions recorded.
class StandAloneDataBaseTest : public ::testing::Test {
protected:
    StandAloneDataBaseTest() { fillTable(table); }

    zeb::test::AssertReportRecorder asserts;
    DataBaseTable table;
    BufferMemoryDevice device{6, 131072, nullptr};
};

TEST_F(StandAloneDataBaseTest, ANewNodeStartsWithDefaultsAndARestartKeepsTheStoredValues) {
    {
        NodeStart node(device, table);
        ZEBDataBase& db = *node.db;
        EXPECT_TRUE(node.db->wasReset()) << "empty NV-RAM holds no layout";
        EXPECT_EQ(3 + 1 + 3 + 2 + 3 + 1, node.db->nvElementCount());
        EXPECT_EQ(5, readLong(db, kLongs, 2));
        EXPECT_EQ("abc", readText(db));
        double d = 0;
        std::int32_t error = -1;
        EXPECT_TRUE(db.read(at(kDoubles, 1), d, error));
        EXPECT_EQ(-0.5, d);
        writeNonDefaults(db);
        // Writes clamp to the limits.
        ASSERT_TRUE(db.write(at(kLongs, 1), std::int32_t{1000}));
        EXPECT_EQ(100, readLong(db, kLongs, 1));
    }
    NodeStart node(device, table);
    ZEBDataBase& db = *node.db;
    EXPECT_FALSE(node.db->wasReset());
    EXPECT_EQ(-7, readLong(db, kLongs, 0));
    EXPECT_EQ(100, readLong(db, kLongs, 1));
    EXPECT_EQ("hello", readText(db));
    std::vector<std::uint32_t> retained(2);
    std::int32_t error = -1;
    EXPECT_TRUE(db.readVector(at(kRetained), retained, error));
    EXPECT_EQ(4000000000u, retained[0]) << "memory class 2 is kept too";
    bool flag = false;
    EXPECT_TRUE(db.read(at(kBoolRam), flag, error));
    EXPECT_TRUE(flag) << "a RAM item starts from its default";
    ZEBStringUC wide;
    EXPECT_TRUE(db.read(at(kWide), wide, error));
    EXPECT_TRUE(wide == ZEBStringUC(u"wxyz"));
    EXPECT_EQ(0, asserts.count());
}

TEST_F(StandAloneDataBaseTest, AChangedTableLayoutResetsEveryItemToItsDefaults) {
    DataBaseTable changed;
    fillTable(changed, 6); // one default differs
    ASSERT_NE(table.layoutChecksum(), changed.layoutChecksum());
    {
        NodeStart node(device, table);
        writeNonDefaults(*node.db);
    }
    {
        NodeStart node(device, changed);
        EXPECT_TRUE(node.db->wasReset());
        EXPECT_EQ(6, readLong(*node.db, kLongs, 0));
        EXPECT_EQ("abc", readText(*node.db));
        std::vector<std::uint32_t> retained(2);
        std::int32_t error = -1;
        EXPECT_TRUE(node.db->readVector(at(kRetained), retained, error));
        EXPECT_EQ(7u, retained[0]);
        ASSERT_TRUE(node.db->write(at(kLongs, 2), std::int32_t{-3}));
    }
    // The new checksum was stored: the next start keeps the values.
    NodeStart node(device, changed);
    EXPECT_FALSE(node.db->wasReset());
    EXPECT_EQ(-3, readLong(*node.db, kLongs, 2));
    EXPECT_EQ(0, asserts.count());
}

TEST_F(StandAloneDataBaseTest, FailedChecksGiveTheirErrorCodesAndChangeNothing) {
    NodeStart node(device, table);
    ZEBDataBase& db = *node.db;

    struct Case {
        const char* what;
        std::int32_t id;
        std::int32_t index;
        std::int32_t expected;
    };
    const Case scalarCases[] = {
        {"unknown id", 99, 0, DBE_UNKNOWN_ID},
        {"wrong type", kFloat, 0, DBE_WRONG_TYPE},
        {"index past the end", kLongs, 3, DBE_BAD_INDEX},
        {"negative index", kLongs, -1, DBE_BAD_INDEX},
    };
    for (const Case& c : scalarCases) {
        asserts.clear();
        std::int32_t value = 12345;
        std::int32_t error = 0;
        EXPECT_FALSE(db.read(at(c.id, c.index), value, error)) << c.what;
        EXPECT_EQ(c.expected, error) << c.what;
        EXPECT_EQ(12345, value) << c.what;
        EXPECT_FALSE(db.write(at(c.id, c.index), std::int32_t{1})) << c.what;
        EXPECT_EQ(2, asserts.count()) << c.what;
    }

    // Vectors: a length that differs from the element count.
    asserts.clear();
    std::vector<std::int32_t> shorter{1, 2};
    std::int32_t error = 0;
    EXPECT_FALSE(db.readVector(at(kLongs), shorter, error));
    EXPECT_EQ(DBE_WRONG_COUNT, error);
    EXPECT_FALSE(db.writeVector(at(kLongs), shorter, true));
    EXPECT_EQ(5, readLong(db, kLongs, 0));
    std::vector<float> wrongType(3);
    EXPECT_FALSE(db.readVector(at(kLongs), wrongType, error));
    EXPECT_EQ(DBE_WRONG_TYPE, error);
    EXPECT_EQ(3, asserts.count());

    // Texts: element 0 only.
    ZEBString text;
    EXPECT_TRUE(db.read(at(kText, 0), text, error));
    EXPECT_TRUE(db.isValidIndex(at(kText, 0)));
    EXPECT_FALSE(db.isValidIndex(at(kText, 1)));
    EXPECT_TRUE(db.isValidIndex(at(kLongs, 2)));
    EXPECT_FALSE(db.isValidIndex(at(kLongs, 3)));
    EXPECT_FALSE(db.read(at(kWide), text, error));
    EXPECT_EQ(DBE_WRONG_TYPE, error);

    asserts.clear();
    EXPECT_EQ(-1, db.type(at(99)));
    EXPECT_EQ(0, db.numberOfItems(at(99)));
    EXPECT_FALSE(db.isValidIndex(at(99)));
    EXPECT_EQ(3, asserts.count());
    EXPECT_EQ(DBT_WORD, db.type(at(kWord)));
    EXPECT_EQ(3, db.numberOfItems(at(kText))) << "(10 + 1) / 4 rounded up";

    DbItemAccess access;
    EXPECT_FALSE(db.getItemAccess(access, kLongs, 0, DBT_FLOAT));
    EXPECT_TRUE(asserts.contains("Db id 10 wrong type"));
    EXPECT_TRUE(db.getItemAccess(access, kLongs, 0, DBT_LONG));
    EXPECT_EQ(3, access.numberOfItems);
    EXPECT_NE(nullptr, access.mutex);

    // The elapsed-time query takes float items only.
    asserts.clear();
    EXPECT_EQ(0u, db.millisecondsSinceWrite(at(kLongs)));
    EXPECT_EQ(1, asserts.count());
    EXPECT_LT(db.millisecondsSinceWrite(at(kFloat)), 60000u);
}

TEST_F(StandAloneDataBaseTest, ExportAndImportCarryEveryPersistentValueAndNothingElse) {
    ZEBDataBaseImage image;
    {
        NodeStart node(device, table);
        writeNonDefaults(*node.db);
        ASSERT_TRUE(node.db->exportImage(image));
        EXPECT_EQ(node.db->nvElementCount(), image.count()) << "memory class 0 only";
        DbValue value;
        EXPECT_FALSE(image.get(at(kRetained, 0), value));
        EXPECT_FALSE(image.get(at(kBoolRam, 0), value));
        ASSERT_TRUE(image.get(at(kLongs, 2), value));
        EXPECT_EQ(DbValue::ofLong(99), value);
    }
    // Another node with defaults takes the image.
    BufferMemoryDevice deviceB(6, 131072, nullptr);
    NodeStart node(deviceB, table);
    ZEBDataBase& db = *node.db;
    ASSERT_TRUE(db.importImage(image));
    EXPECT_EQ(-7, readLong(db, kLongs, 0));
    EXPECT_EQ(99, readLong(db, kLongs, 2));
    EXPECT_EQ("hello", readText(db));
    std::int32_t error = -1;
    float f = 0;
    EXPECT_TRUE(db.read(at(kFloat), f, error));
    EXPECT_EQ(2.75f, f);
    std::vector<double> doubles(2);
    EXPECT_TRUE(db.readVector(at(kDoubles), doubles, error));
    EXPECT_EQ(0.875, doubles[1]);
    ZEBStringUC wide;
    EXPECT_TRUE(db.read(at(kWide), wide, error));
    EXPECT_TRUE(wide == ZEBStringUC(u"wxyz"));
    std::uint16_t word = 0;
    EXPECT_TRUE(db.read(at(kWord), word, error));
    EXPECT_EQ(65000, word);
    std::vector<std::uint32_t> retained(2);
    EXPECT_TRUE(db.readVector(at(kRetained), retained, error));
    EXPECT_EQ(7u, retained[0]) << "retained values are not part of the image";

    // A second export gives the same image.
    ZEBDataBaseImage again;
    ASSERT_TRUE(node.db->exportImage(again));
    EXPECT_EQ(image.count(), again.count());
    for (std::int32_t id : {kLongs, kFloat, kText, kDoubles, kWide, kWord}) {
        for (std::int32_t index = 0; index < db.numberOfItems(at(id)); ++index) {
            DbValue a;
            DbValue b;
            ASSERT_TRUE(image.get(at(id, index), a));
            ASSERT_TRUE(again.get(at(id, index), b));
            EXPECT_EQ(a, b) << id << "/" << index;
        }
    }
    EXPECT_EQ(0, asserts.count());
}

TEST_F(StandAloneDataBaseTest, AnImageWithSomeElementsChangesExactlyThoseClampedToTheLimits) {
    NodeStart node(device, table);
    ZEBDataBaseImage image;
    image.put(at(kLongs, 1), DbValue::ofLong(-5000));
    image.put(at(kFloat, 0), DbValue::ofFloat(3.5f));
    image.put(at(99, 0), DbValue::ofLong(1)); // no such item: ignored
    node.db->setImportPauseMs(0);
    ASSERT_TRUE(node.db->importImage(image));
    EXPECT_EQ(5, readLong(*node.db, kLongs, 0));
    EXPECT_EQ(-100, readLong(*node.db, kLongs, 1));
    EXPECT_EQ(5, readLong(*node.db, kLongs, 2));
    float f = 0;
    std::int32_t error = -1;
    EXPECT_TRUE(node.db->read(at(kFloat), f, error));
    EXPECT_EQ(3.5f, f);
    EXPECT_EQ(0, asserts.count());
}

TEST_F(StandAloneDataBaseTest, OnlyOneInstanceMayExist) {
    {
        NodeStart node(device, table);
        EXPECT_THROW(StandAloneDataBase(&table, &node.proxy), zeb::assert::AssertLessEqualFailure<int>);
        EXPECT_EQ(1, StandAloneDataBase::m_instanceCounter.load());
    }
    // The refused one left no count behind.
    NodeStart node(device, table);
    EXPECT_EQ(1, StandAloneDataBase::m_instanceCounter.load());
}

namespace {
struct Notice {
    ProcessIdent subscriber;
    std::int32_t id;
    std::int32_t index;
    double value;
};
std::mutex g_noticeMutex;
std::vector<Notice> g_notices;
void recordNotice(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t,
                  const DbValue& value) {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    g_notices.push_back({subscriber, ident.itemId(), ident.index(), value.toDouble()});
}
} // namespace

TEST_F(StandAloneDataBaseTest, SubscribersHearOfChangesUntilTheirLastUnsubscription) {
    NodeStart node(device, table);
    DbItem::setNotifier(&recordNotice);
    g_notices.clear();
    const ProcessIdent plain(41);
    const ProcessIdent eager(42);
    ZEBDataBase& db = *node.db;
    ASSERT_TRUE(db.subscribe(plain, at(kLongs, 1), false, false));
    ASSERT_TRUE(db.subscribe(plain, at(kLongs, 1), false, false));
    ASSERT_TRUE(db.subscribe(eager, at(kLongs, 1), true, true));
    ASSERT_EQ(1u, g_notices.size()) << "send-now gives the current value";
    EXPECT_EQ(5, g_notices[0].value);

    g_notices.clear();
    ASSERT_TRUE(db.write(at(kLongs, 1), std::int32_t{6}));
    EXPECT_EQ(2u, g_notices.size());
    g_notices.clear();
    ASSERT_TRUE(db.write(at(kLongs, 1), std::int32_t{6}));
    ASSERT_EQ(1u, g_notices.size()) << "an unchanged value reaches the every-write subscriber only";
    EXPECT_TRUE(g_notices[0].subscriber == eager);
    ASSERT_TRUE(db.write(at(kLongs, 0), std::int32_t{1}));
    EXPECT_EQ(1u, g_notices.size()) << "another element has no subscribers";

    ASSERT_TRUE(db.unsubscribe(plain, at(kLongs, 1), 0));
    ASSERT_TRUE(db.unsubscribe(eager, at(kLongs, 1), 0));
    g_notices.clear();
    ASSERT_TRUE(db.write(at(kLongs, 1), std::int32_t{7}));
    EXPECT_EQ(1u, g_notices.size()) << "one subscription of two is left";
    ASSERT_TRUE(db.unsubscribe(plain, at(kLongs, 1), 0));
    EXPECT_FALSE(db.unsubscribe(plain, at(kLongs, 1), 0));
    g_notices.clear();
    ASSERT_TRUE(db.write(at(kLongs, 1), std::int32_t{8}));
    EXPECT_TRUE(g_notices.empty());
    EXPECT_FALSE(db.subscribe(plain, at(99), false, false));
    DbItem::setNotifier(nullptr);
}

namespace {
int g_reportFd = -1;
int reportConsole(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Only the database's notice is of interest.
    if (std::strcmp(text, "The built in StandAlone database is used.\n") == 0) {
        (void)!write(g_reportFd, "S", 1);
    }
    return 0;
}
} // namespace

TEST(GlobalDataBaseFactoryTest, WithoutAnInstalledDatabaseTheBuiltInOneIsCreatedOnce) {
    // In a child process: the built-in database and its NV-RAM stay for the life of a process.
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("dbfactory");
    // An earlier test of this process may have opened the node's NV-RAM elsewhere already.
    const bool freshNvRam = !nvRamDriverExists();
    int pipeFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        g_reportFd = pipeFds[1];
        zeb::setConsolePrintFunction(&reportConsole);
        setNvRamFolder(folder.path().c_str());
        GlobalDataBaseFactory& factory = GlobalDataBaseFactory::instance();
        const bool before = factory.isInstalled();
        ZEBDataBase* first = factory.dataBase();
        ZEBDataBase* second = factory.dataBase();
        const bool ok = !before && first != nullptr && first == second && factory.isInstalled() &&
                        dynamic_cast<StandAloneDataBase*>(first) != nullptr;
        (void)!write(pipeFds[1], ok ? "y" : "n", 1);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string got;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (got.size() < 2 && poll(&waiting, 1, 10000) == 1 && read(pipeFds[0], &c, 1) == 1) {
        got += c;
    }
    close(pipeFds[0]);
    int status = 0;
    if (got.size() < 2) {
        kill(child, SIGKILL);
    }
    waitpid(child, &status, 0);
    EXPECT_EQ("Sy", got) << "the notice once, then the same database twice";
    if (freshNvRam) {
        std::ifstream file(folder.file(DDNVRam::fileName(oshNodeName())), std::ios::binary | std::ios::ate);
        EXPECT_EQ(1048576, static_cast<long>(file.tellg())) << "the NV-RAM file in the configured folder";
    }
}
