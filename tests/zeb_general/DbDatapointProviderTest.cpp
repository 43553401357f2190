#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointProvider.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"

using namespace zeb::datapoint;
using zeb::test::DataBaseNode;
using zeb::test::NodeModuleInfo;

namespace {

enum : std::int32_t { kLongs = 20, kFloat = 21, kBool = 22, kUnknown = 99 };
constexpr std::int32_t kOwnUnit = 1;
constexpr auto kBound = std::chrono::seconds(5);

class DbDatapointProviderTest : public ::testing::Test {
public:
    DbDatapointProviderTest() : device(6, 131072, nullptr), info(0, kOwnUnit) {
        table.add(DataBaseTableItem(kLongs, "DBI_LONGS", DBT_LONG, 1, 0, 2, -10, 4, 10));
        table.add(DataBaseTableItem(kFloat, "DBI_FLOAT", DBT_FLOAT, 1, 0, 1, 0, 0.5, 2));
        table.add(DataBaseTableItem(kBool, "DBI_BOOL", DBT_BOOL, 1, 0, 1, 0, 1, 1));
        node = std::make_unique<DataBaseNode>(device, table, &info);
        provider = std::make_unique<DbDatapointProvider>(*node->db);
    }

    zeb::memory::BufferMemoryDevice device;
    NodeModuleInfo info;
    DataBaseTable table;
    std::unique_ptr<DataBaseNode> node;
    std::unique_ptr<DbDatapointProvider> provider;
};

// Holds an item's lock in another thread until released.
class ItemLockHolder {
public:
    ItemLockHolder(ZEBDataBase& db, std::int32_t itemId, std::int32_t type) {
        DbItemAccess access;
        EXPECT_TRUE(db.getItemAccess(access, itemId, 0, type));
        std::promise<void> held;
        auto heldFuture = held.get_future();
        m_thread = std::thread([this, mutex = access.mutex, &held] {
            mutex->lock();
            held.set_value();
            m_release.get_future().wait_for(kBound);
            mutex->unlock();
        });
        EXPECT_EQ(heldFuture.wait_for(kBound), std::future_status::ready);
    }
    ~ItemLockHolder() {
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
};

} // namespace

TEST_F(DbDatapointProviderTest, HandlesReadAndWriteTheirElementWithTheResultCodes) {
    auto second = provider->createLongHandle(kLongs, 1);
    ASSERT_NE(second, nullptr);
    std::int32_t value = -1;
    EXPECT_EQ(second->read(value), DB_ELEMENT_OK);
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(second->isWritten());

    EXPECT_EQ(second->write(50), DB_ELEMENT_OK);
    EXPECT_TRUE(second->isWritten());
    EXPECT_EQ(second->read(value), DB_ELEMENT_OK);
    EXPECT_EQ(value, 10) << "clamped to the item's maximum";
    IZEBDataBase handle(node->db.get(), &table, &info);
    EXPECT_EQ(handle.getLong(DataBaseIdent(kLongs, kOwnUnit, 1, &info)), 10);
    EXPECT_EQ(handle.getLong(DataBaseIdent(kLongs, kOwnUnit, 0, &info)), 4) << "the other element stays";
    // Another handle of the same element knows it was written.
    EXPECT_TRUE(provider->createLongHandle(kLongs, 1)->isWritten());

    for (std::int32_t bad : {2, -1}) {
        auto outside = provider->createLongHandle(kLongs, bad);
        ASSERT_NE(outside, nullptr);
        value = 77;
        EXPECT_EQ(outside->read(value), DB_ELEMENT_BAD_INDEX) << bad;
        EXPECT_EQ(outside->write(1), DB_ELEMENT_BAD_INDEX) << bad;
        EXPECT_EQ(value, 77);
    }

    auto f = provider->createFloatHandle(kFloat, 0);
    float fv = 0;
    ASSERT_EQ(f->write(1.25f), DB_ELEMENT_OK);
    EXPECT_EQ(f->read(fv), DB_ELEMENT_OK);
    EXPECT_EQ(fv, 1.25f);
    auto b = provider->createBoolHandle(kBool, 0);
    bool bv = false;
    EXPECT_EQ(b->read(bv), DB_ELEMENT_OK);
    EXPECT_TRUE(bv);
    ASSERT_EQ(b->write(false), DB_ELEMENT_OK);
    EXPECT_EQ(b->read(bv), DB_ELEMENT_OK);
    EXPECT_FALSE(bv);
}

TEST_F(DbDatapointProviderTest, NoHandleForAMissingItemOrAnotherType) {
    zeb::test::AssertReportRecorder reports;
    EXPECT_EQ(provider->createLongHandle(kUnknown, 0), nullptr);
    EXPECT_EQ(provider->createLongHandle(kFloat, 0), nullptr);
    EXPECT_EQ(provider->createBoolHandle(kLongs, 0), nullptr);
}

TEST_F(DbDatapointProviderTest, AnItemHeldLongerThanTheRetriesGivesBusyAndStaysUnchanged) {
    auto first = provider->createLongHandle(kLongs, 0);
    std::int32_t value = 123;
    {
        ItemLockHolder holder(*node->db, kLongs, DBT_LONG);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(first->read(value), DB_ELEMENT_BUSY);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
            << "gives up only after its retries";
        EXPECT_EQ(first->write(9), DB_ELEMENT_BUSY);
        EXPECT_EQ(value, 123);
        EXPECT_FALSE(first->isWritten());
    }
    EXPECT_EQ(first->read(value), DB_ELEMENT_OK);
    EXPECT_EQ(value, 4);
}

TEST_F(DbDatapointProviderTest, AgeCountsFromTheElementsLastWrite) {
    auto first = provider->createLongHandle(kLongs, 0);
    auto second = provider->createLongHandle(kLongs, 1);
    ASSERT_EQ(first->write(1), DB_ELEMENT_OK);
    const auto writtenAt = std::chrono::steady_clock::now();
    // Wait until the tick count has moved on (bounded), then write the other element.
    while (first->age() < 20 && std::chrono::steady_clock::now() - writtenAt < kBound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(first->age(), 20u);
    ASSERT_EQ(second->write(2), DB_ELEMENT_OK);
    EXPECT_LT(second->age(), first->age());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - writtenAt);
    EXPECT_LE(first->age(), static_cast<std::uint32_t>(elapsed.count()) + 20);
}
