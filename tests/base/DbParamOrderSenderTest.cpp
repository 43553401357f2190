#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"
#include "tests/support/OsShellForTests.h"

namespace {

constexpr std::int32_t kSubscriberPid = -5731;
enum : std::int32_t { kLevels = 40, kRatio = 41, kFlag = 42, kWord = 43, kDoubles = 44 };

class DbParamOrderMail : public ::testing::Test {
protected:
    void SetUp() override {
        zeb::test::ensureOsShell();
        ProcessMap* processes = ProcessMap::instance();
        if (!processes->isKnown(-57, ownNodeNumber())) {
            registerBaseProcessIds();
        }
        if (!processes->isKnown(kSubscriberPid, ownNodeNumber())) {
            processes->add(ProcessMapEntry(kSubscriberPid, 0, "DbSubscriber_A"));
        }
        oshCreateMailbox(mailbox, ZEBMail::mailSize(), 20, "DbSubscriberMbx");
        subscriber = ProcessIdent(kSubscriberPid, 0, ownNodeNumber());
        MailServer::instance()->registerMailBox(subscriber, mailbox);

        table.add(DataBaseTableItem(kLevels, "DBI_LEVELS", DBT_LONG, 1, 0, 4, -50, 0, 50));
        table.add(DataBaseTableItem(kRatio, "DBI_RATIO", DBT_FLOAT, 1, 0, 1, 0, 0.5, 2));
        table.add(DataBaseTableItem(kFlag, "DBI_FLAG", DBT_BOOL, 1, 0, 1, 0, 0, 1));
        table.add(DataBaseTableItem(kWord, "DBI_WORD", DBT_WORD, 1, 0, 1, 0, 0, 65535));
        table.add(DataBaseTableItem(kDoubles, "DBI_DOUBLES", DBT_DOUBLE, 1, 0, 2, -10, 0, 10));
        node = std::make_unique<zeb::test::DataBaseNode>(device, table, &info);
        handle = std::make_unique<IZEBDataBase>(node->db.get(), &table, &info);
        installDbParamOrderSender();
    }
    void TearDown() override {
        DbItem::setNotifier(nullptr);
        MailServer::instance()->resetForTest();
    }

    // The next order in the subscriber's mailbox (bounded wait).
    bool nextOrder(DbParamOrder& order) {
        ZEBMail mail;
        if (!oshReceiveMailTimeout(mailbox, mail.image(), 2000)) {
            return false;
        }
        EXPECT_EQ(DbParamOrder::kMessageId, mail.getMsgId());
        order.fromMail(mail);
        return true;
    }
    bool mailboxEmpty() {
        ZEBMail mail;
        return !oshTryReceiveMail(mailbox, mail.image());
    }
    DataBaseIdent at(std::int32_t id, std::int32_t index = 0) {
        return DataBaseIdent(id, DataBaseIdent::kOwnUnit, index, &info);
    }

    OSH_Mailbox mailbox;
    ProcessIdent subscriber;
    zeb::memory::BufferMemoryDevice device{6, 131072, nullptr};
    zeb::test::NodeModuleInfo info{0, 4};
    DataBaseTable table;
    std::unique_ptr<zeb::test::DataBaseNode> node;
    std::unique_ptr<IZEBDataBase> handle;
};

} // namespace

TEST_F(DbParamOrderMail, EachWatchedChangeArrivesAsAnOrderWithUnitIndexTypeAndValue) {
    zeb::test::AssertReportRecorder asserts;
    ASSERT_TRUE(handle->subscribe(at(kLevels, 2), subscriber, false, true));
    DbParamOrder order;
    ASSERT_TRUE(nextOrder(order)) << "send-now: the current value at once";
    EXPECT_EQ(0, order.getLongValue());

    ASSERT_TRUE(handle->setLong(at(kLevels, 2), -80));
    ASSERT_TRUE(nextOrder(order));
    EXPECT_EQ(kLevels, order.getIdent().itemId());
    EXPECT_EQ(4, order.getIdent().unit()) << "the own unit, resolved";
    EXPECT_EQ(2, order.getIdent().index());
    EXPECT_EQ(DbParamOrder::TYPE_LONG, order.valueType());
    EXPECT_EQ(-50, order.getLongValue()) << "the stored (clamped) value";

    struct Case {
        const char* what;
        std::int32_t id;
        std::int32_t index;
        std::function<bool()> write;
        std::function<void(const DbParamOrder&)> check;
    };
    const std::vector<Case> cases = {
        {"float", kRatio, 0, [&] { return handle->setFloat(at(kRatio), 1.25); },
         [](const DbParamOrder& o) { EXPECT_FLOAT_EQ(1.25f, o.getFloatValue()); }},
        {"bool", kFlag, 0, [&] { return handle->setBool(at(kFlag), true); },
         [](const DbParamOrder& o) { EXPECT_TRUE(o.getBoolValue()); }},
        {"word", kWord, 0, [&] { return handle->setWord(at(kWord), 40000); },
         [](const DbParamOrder& o) { EXPECT_EQ(40000, o.getWordValue()); }},
        {"double", kDoubles, 1, [&] { return handle->setDouble(at(kDoubles, 1), -2.5); },
         [](const DbParamOrder& o) { EXPECT_DOUBLE_EQ(-2.5, o.getDoubleValue()); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(handle->subscribe(at(c.id, c.index), subscriber, false, false)) << c.what;
        ASSERT_TRUE(c.write()) << c.what;
        ASSERT_TRUE(nextOrder(order)) << c.what;
        EXPECT_EQ(c.id, order.getIdent().itemId()) << c.what;
        EXPECT_EQ(c.index, order.getIdent().index()) << c.what;
        EXPECT_EQ(handle->getType(at(c.id)), order.valueType()) << c.what;
        c.check(order);
    }
    // An unchanged value sends nothing to a change-only subscriber.
    ASSERT_TRUE(handle->setFloat(at(kRatio), 1.25));
    EXPECT_TRUE(mailboxEmpty());
    EXPECT_EQ(0, asserts.count());
}

TEST_F(DbParamOrderMail, TheDisplayHelpersAndTheItemAccessWorkOnTheInstalledDatabase) {
    // The helpers use the installed database: install this node's one for the test.
    GlobalDataBaseFactory::instance().install(node->db.get());
    // The process-wide table must know the items for the handle's checks.
    DataBaseTable::instance().add(DataBaseTableItem(kLevels, "DBI_LEVELS", DBT_LONG, 1, 0, 4, -50, 0, 50));
    DataBaseTable::instance().add(DataBaseTableItem(kFlag, "DBI_FLAG", DBT_BOOL, 1, 0, 1, 0, 0, 1));
    ASSERT_TRUE(subscribeItem(at(kLevels, 1), subscriber));
    DbParamOrder order;
    ASSERT_TRUE(nextOrder(order));
    ASSERT_TRUE(writeItem(at(kLevels, 1), 17.2));
    ASSERT_TRUE(nextOrder(order));
    EXPECT_EQ(17, order.getLongValue());
    std::int32_t level = 0;
    ASSERT_TRUE(readLongItem(at(kLevels, 1), level));
    EXPECT_EQ(17, level);
    ASSERT_TRUE(writeItem(at(kFlag), 1));
    bool flag = false;
    ASSERT_TRUE(readBoolItem(at(kFlag), flag));
    EXPECT_TRUE(flag);

    installDataBaseItemAccess();
    IDbItemAccess* access = installedDbItemAccess();
    ASSERT_NE(nullptr, access);
    std::int32_t id = 0;
    ASSERT_TRUE(access->findItemId("DBI_LEVELS", id));
    EXPECT_EQ(kLevels, id);
    EXPECT_TRUE(access->setLong(at(kLevels, 3), 5));
    std::int32_t value = 0;
    EXPECT_TRUE(access->getLong(at(kLevels, 3), value));
    EXPECT_EQ(5, value);
    zeb::test::AssertReportRecorder asserts;
    EXPECT_FALSE(access->setFloat(at(kLevels, 3), 1.0));
    EXPECT_TRUE(asserts.contains("wrong type"));
    installDbItemAccess(nullptr);
    GlobalDataBaseFactory::instance().install(nullptr);
}
