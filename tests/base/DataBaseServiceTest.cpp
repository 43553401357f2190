#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/DbMails.h"
#include "Base/Base/Source/DbProcess.h"
#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/zeb_general/CanNodeSupport.h"

namespace {

constexpr std::int32_t kShared = -990101;   // storage place 0, long 0..100, default 5
constexpr std::int32_t kCopies = -990102;   // storage place 0, configuration flag 1 (all units)
constexpr std::int32_t kAppOnly = -990103;  // storage place 0, configuration flag 2
constexpr std::int32_t kDisplay = -990104;  // storage place 1
constexpr std::int32_t kZev = -990105;      // storage place 6
constexpr std::int32_t kBadPlace = -990106; // storage place 9
constexpr std::int32_t kText = -990107;     // storage place 0, text
constexpr std::int32_t kPersist = -990108;  // storage place 0, persistent long -50..50

const DataBaseTable& table() {
    static DataBaseTable* t = [] {
        auto* made = new DataBaseTable();
        made->add(DataBaseTableItem(kShared, "T_SHARED", DBT_LONG, 1, 0, 1, 0, 5, 100));
        made->add(DataBaseTableItem(kCopies, "T_COPIES", DBT_LONG, 1, 0, 1, 0, 0, 100, 1));
        made->add(DataBaseTableItem(kAppOnly, "T_APPONLY", DBT_LONG, 1, 0, 1, 0, 0, 100, 2));
        made->add(DataBaseTableItem(kDisplay, "T_DISPLAY", DBT_LONG, 1, 1, 1, 0, 0, 10));
        made->add(DataBaseTableItem(kZev, "T_ZEV", DBT_LONG, 1, 6, 1, 0, 0, 10));
        made->add(DataBaseTableItem(kBadPlace, "T_BAD", DBT_LONG, 1, 9, 1, 0, 0, 10));
        made->add(DataBaseTableItem(kText, "T_TEXT", 1, 0, 20, "abc"));
        made->add(DataBaseTableItem(kPersist, "T_PERSIST", DBT_LONG, 0, 0, 2, -50, 1, 50));
        return made;
    }();
    return *t;
}

// Modules 0..3 on hardware units 0..3; module 1 is the display, the others application nodes.
class FourModules : public zeb::DefaultModuleInfo {
public:
    FourModules(std::int32_t kind, std::int32_t unit) : m_kind(kind), m_unit(unit) {}
    const char* moduleName(std::int32_t module) const override { return module == 1 ? "DISP" : "APP"; }
    std::int32_t nodeKind() const override { return m_kind; }
    std::int32_t nodeNumber() const override { return m_unit; }
    std::int32_t ownModuleNumber() const override { return m_unit; }
    std::int32_t ownDatabaseUnit() const override { return 0; }
    std::int32_t nodeNumberOfModule(std::int32_t module) const override { return module; }
    std::int32_t nodeNumberOf(std::int32_t, std::int32_t instance) const override { return instance; }
    std::int32_t nodeKindOfModule(std::int32_t module) const override { return module == 1 ? 1 : 0; }
    bool listValues(std::int32_t index, ZEBList<std::int32_t>& list) const override {
        if (index != 0) {
            return false;
        }
        for (std::int32_t m = 0; m < 4; ++m) {
            list.pushBack(m);
        }
        return true;
    }

private:
    std::int32_t m_kind;
    std::int32_t m_unit;
};

// Records what the database asks of the owners of other units' items.
class RecordingLink : public IDbRemoteLink {
public:
    struct Call {
        std::string what;
        std::int32_t unit;
        std::int32_t id;
        std::int32_t index;
        double value;
    };
    bool remoteSubscribe(std::int32_t unit, const DataBaseIdent& ident, bool, bool) override {
        calls.push_back({"subscribe", unit, ident.itemId(), ident.index(), 0});
        return true;
    }
    bool remoteUnsubscribe(std::int32_t unit, const DataBaseIdent& ident) override {
        calls.push_back({"unsubscribe", unit, ident.itemId(), ident.index(), 0});
        return true;
    }
    bool remoteWrite(std::int32_t unit, const DataBaseIdent& ident, const DbValue& value) override {
        calls.push_back({"write", unit, ident.itemId(), ident.index(), value.toDouble()});
        return true;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.what == what ? 1 : 0;
        }
        return n;
    }
    std::vector<Call> calls;
};

TEST(DataBaseServiceTest, RowsAreBuiltByStoragePlaceAndNodeKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t unit;
        std::vector<std::int32_t> local;
        int reports; // rows of other kinds and the bad storage place
    };
    const Case cases[] = {
        {0, 0, {kShared, kCopies, kAppOnly, kText, kPersist}, 3},
        {1, 1, {kDisplay}, 2},
        {6, 7, {kZev}, 2},
    };
    for (const Case& c : cases) {
        zeb::test::AssertReportRecorder asserts;
        FourModules info(c.kind, c.unit);
        Ram ram;
        DataBase db(&table(), &ram, &info);
        EXPECT_TRUE(db.isInitReady());
        std::vector<std::int32_t> built;
        for (int i = 0; i < db.nodeTable().size(); ++i) {
            built.push_back(db.nodeTable().row(i).id);
        }
        EXPECT_EQ(built, c.local) << "kind " << c.kind;
        EXPECT_EQ(asserts.count(), c.reports) << "kind " << c.kind;
        EXPECT_TRUE(asserts.contains("DataBase"));
    }
}

// The node's database answers the two access queries with the own kind's two bits of an
// item's access word; items of the own kind and application-only items are open.
TEST(DataBaseServiceTest, AccessQueriesReportTheOwnKindsTwoBits) {
    constexpr std::int32_t kLowOnly = -990201;  // application bit 1, display bit 16
    constexpr std::int32_t kHighOnly = -990202; // application bit 2, display bit 32
    constexpr std::int32_t kNone = -990203;     // no bit of the application or the display
    DataBaseTable access;
    access.add(DataBaseTableItem(kLowOnly, "T_LOW", DBT_LONG, 1, 0, 1, 0, 0, 10, 0, nullptr, 0x11));
    access.add(DataBaseTableItem(kHighOnly, "T_HIGH", DBT_LONG, 1, 0, 1, 0, 0, 10, 0, nullptr, 0x22));
    access.add(DataBaseTableItem(kNone, "T_NONE", DBT_LONG, 1, 0, 1, 0, 0, 10, 0, nullptr, 0x300));
    access.add(DataBaseTableItem(kAppOnly, "T_APPONLY", DBT_LONG, 1, 0, 1, 0, 0, 100, 2, nullptr, 0));
    access.add(DataBaseTableItem(kDisplay, "T_DISPLAY", DBT_LONG, 1, 1, 1, 0, 0, 10, 0, nullptr, 0));
    struct Case {
        std::int32_t kind;
        std::int32_t id;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {0, kLowOnly, true, false}, {0, kHighOnly, false, true}, {0, kNone, false, false},
        {0, kAppOnly, true, true},  {1, kLowOnly, true, false},  {1, kHighOnly, false, true},
        {1, kNone, false, false},   {1, kDisplay, true, true},   {1, kAppOnly, false, false},
    };
    for (const Case& c : cases) {
        zeb::test::AssertReportRecorder asserts;
        FourModules info(c.kind, c.kind == 0 ? 0 : 1);
        Ram ram;
        DataBase db(&access, &ram, &info);
        const DataBaseIdent ident(c.id, 0, 0, &info);
        EXPECT_EQ(db.router().testConfigFlagA(ident), c.first) << "kind " << c.kind << " id " << c.id;
        EXPECT_EQ(db.router().testConfigFlagB(ident), c.second) << "kind " << c.kind << " id " << c.id;
    }
    zeb::test::AssertReportRecorder asserts;
    FourModules info(0, 0);
    Ram ram;
    DataBase db(&access, &ram, &info);
    EXPECT_FALSE(db.router().testConfigFlagA(DataBaseIdent(-990299, 0, 0, &info)));
    EXPECT_TRUE(asserts.contains("Db id -990299 not exist"));
}

TEST(DataBaseServiceTest, DisplayMirrorRoutesToTheOwner) {
    zeb::test::AssertReportRecorder asserts;
    FourModules info(1, 1);
    Ram ram;
    DataBase db(&table(), &ram, &info);
    RecordingLink link;
    db.setRemoteLink(&link);
    IZEBDataBase handle(&db.router(), &table(), &info);
    const DataBaseIdent shared(kShared, 0, 0);
    const ProcessIdent subscriber(500, 0, 1);

    // Routing: own display items are local, application items mirrored per application unit.
    EXPECT_TRUE(db.isLocal(DataBaseIdent(kDisplay, 1, 0)));
    EXPECT_FALSE(db.isLocal(shared));
    EXPECT_EQ(db.mirrorUnit(DataBaseIdent(kShared, 2, 0)), 2);
    EXPECT_EQ(db.mirrorUnit(DataBaseIdent(kShared, 1, 0)), -1); // the display is no application unit

    // A first read gives the default and asks the owner for its values.
    bool ok = false;
    EXPECT_EQ(handle.getLong(shared, ok), 5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(link.count("subscribe"), 1);
    EXPECT_EQ(handle.getLong(shared, ok), 5); // asked once only
    EXPECT_EQ(link.count("subscribe"), 1);
    db.applyRemoteValue(kShared, 0, 0, DbValue::ofLong(42));
    EXPECT_EQ(handle.getLong(shared, ok), 42);
    // A value of the wrong type from the wire is dropped.
    db.applyRemoteValue(kShared, 0, 0, DbValue::ofFloat(1.5f));
    EXPECT_EQ(handle.getLong(shared, ok), 42);

    // Writes go to the owner, clamped to the item's limits; the mirror waits for the owner.
    link.calls.clear();
    EXPECT_TRUE(handle.setLong(shared, 250));
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0].what, "write");
    EXPECT_EQ(link.calls[0].unit, 0);
    EXPECT_EQ(link.calls[0].value, 100);
    EXPECT_EQ(handle.getLong(shared, ok), 42);

    // Subscriptions at the owner: one for the element, cancelled with the last local one.
    link.calls.clear();
    const DataBaseIdent onUnit2(kShared, 2, 0);
    EXPECT_TRUE(handle.subscribe(onUnit2, subscriber, false, true));
    EXPECT_TRUE(handle.subscribe(onUnit2, subscriber, false, true));
    EXPECT_TRUE(handle.subscribe(onUnit2, ProcessIdent(501, 0, 1), true, false));
    EXPECT_EQ(link.count("subscribe"), 1);
    EXPECT_EQ(db.mirrorSubscriptions(2).size(), 1u);
    EXPECT_TRUE(handle.unsubscribe(onUnit2, subscriber, 1));
    EXPECT_TRUE(handle.unsubscribe(onUnit2, ProcessIdent(501, 0, 1), 1));
    EXPECT_EQ(link.count("unsubscribe"), 0);
    EXPECT_TRUE(handle.unsubscribe(onUnit2, subscriber, 1));
    EXPECT_EQ(link.count("unsubscribe"), 1);
    EXPECT_TRUE(db.mirrorSubscriptions(2).empty());

    // Texts of other units do not travel.
    ZEBString text;
    EXPECT_FALSE(handle.getString(DataBaseIdent(kText, 0, 0), ok, text));
    EXPECT_FALSE(ok);
    db.setRemoteLink(nullptr);
}

// The first read of an element of a connected owner waits for the owner's answer instead of
// giving the row's default; a disconnected owner's element is answered at once.
TEST(DataBaseServiceTest, FirstReadOfAConnectedOwnersItemWaitsForItsValue) {
    zeb::test::AssertReportRecorder asserts;
    FourModules info(1, 1);
    Ram ram;
    DataBase db(&table(), &ram, &info);
    // The owner answers a subscription from its own thread, as the database process would.
    class AnsweringLink : public RecordingLink {
    public:
        explicit AnsweringLink(DataBase& db) : m_db(db) {}
        ~AnsweringLink() {
            for (std::thread& t : m_answers) {
                t.join();
            }
        }
        bool remoteSubscribe(std::int32_t unit, const DataBaseIdent& ident, bool everyWrite,
                             bool sendNow) override {
            RecordingLink::remoteSubscribe(unit, ident, everyWrite, sendNow);
            m_answers.emplace_back([this, unit, id = ident.itemId(), index = ident.index()] {
                m_db.applyRemoteValue(id, unit, index, DbValue::ofLong(40 + unit));
            });
            return true;
        }

    private:
        DataBase& m_db;
        std::vector<std::thread> m_answers;
    };
    AnsweringLink link(db);
    db.setRemoteLink(&link);
    IZEBDataBase handle(&db.router(), &table(), &info);

    db.moduleConnected(2);
    EXPECT_EQ(handle.getLong(DataBaseIdent(kShared, 2, 0)), 42);
    EXPECT_EQ(link.count("subscribe"), 1);
    // Unit 3 is not connected: its element gives the default now and the owner's value later.
    EXPECT_EQ(handle.getLong(DataBaseIdent(kShared, 3, 0)), 5);
    EXPECT_EQ(link.count("subscribe"), 2);
    db.setRemoteLink(nullptr);
}

TEST(DataBaseServiceTest, WriteOfAnAllUnitsItemReachesTheOtherApplicationUnits) {
    zeb::test::AssertReportRecorder asserts;
    FourModules info(0, 0);
    Ram ram;
    DataBase db(&table(), &ram, &info);
    RecordingLink link;
    db.setRemoteLink(&link);
    IZEBDataBase handle(&db.router(), &table(), &info);
    EXPECT_TRUE(handle.setLong(DataBaseIdent(kCopies, 0, 0), 7));
    EXPECT_EQ(handle.getLong(DataBaseIdent(kCopies, 0, 0)), 7);
    std::vector<std::int32_t> units;
    for (const auto& c : link.calls) {
        EXPECT_EQ(c.what, "write");
        EXPECT_EQ(c.value, 7);
        units.push_back(c.unit);
    }
    EXPECT_EQ(units, (std::vector<std::int32_t>{2, 3}));
    // A plain item stays on its unit.
    link.calls.clear();
    EXPECT_TRUE(handle.setLong(DataBaseIdent(kShared, 0, 0), 7));
    EXPECT_TRUE(link.calls.empty());
    db.setRemoteLink(nullptr);
}

TEST(DataBaseServiceTest, TheRouterIsInstalledWhileTheDataBaseLives) {
    zeb::test::AssertReportRecorder asserts;
    FourModules info(0, 0);
    {
        Ram ram;
        DataBase db(&table(), &ram, &info);
        EXPECT_EQ(DataBase::instance(), &db);
        db.install();
        ASSERT_TRUE(GlobalDataBaseFactory::instance().isInstalled());
        EXPECT_EQ(GlobalDataBaseFactory::instance().dataBase(), &db.router());
        EXPECT_TRUE(db.router().isReady());
        EXPECT_EQ(IZEBDataBase(nullptr, &table(), &info).getLong(DataBaseIdent(kShared, 0, 0)), 5);
        // The installed database takes status receivers through any handle.
        EXPECT_TRUE(IZEBDataBase(nullptr, &table(), &info).addStatusReceiver(ProcessIdent(-44, 0, 0)));
    }
    EXPECT_FALSE(GlobalDataBaseFactory::instance().isInstalled());
    EXPECT_EQ(DataBase::instance(), nullptr);
}

TEST(DataBaseServiceTest, StatusMailPacksLittleEndian) {
    DbStatusMail out(1, 258);
    ZEBMail mail;
    out.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), -21);
    EXPECT_EQ(mail.getPosition(), 8);
    const std::uint8_t expected[] = {1, 0, 0, 0, 2, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(mail.body()[i], expected[i]) << i;
    }
    DbStatusMail in;
    in.fromMail(mail);
    EXPECT_EQ(in.status(), 1);
    EXPECT_EQ(in.node(), 258);
}

TEST(DataBaseServiceTest, ProcessIdentBeforeCreationIsReportedAndDefault) {
    zeb::test::AssertReportRecorder asserts;
    DbProcess::forgetIdentForTest();
    const ProcessIdent ident = DbProcess::processIdent();
    EXPECT_EQ(ident, ProcessIdent());
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(DbProcess::processIdent(), ProcessIdent());
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(DbProcess::processIdFor(0), -44);
    EXPECT_EQ(DbProcess::processIdFor(1), -42);
    EXPECT_EQ(DbProcess::processIdFor(6), -43);
    EXPECT_EQ(DbProcess::processIdFor(7), -2);
}

// The node of the tests that run the database process: made once per test program (the
// process thread runs until the program ends, so nothing of it is destroyed). Unit 2 is its
// one peer; the mail catcher of the node is its status receiver.
struct ServiceNode {
    cantest::Node* node;
    FourModules* info;
    DataBase* db;
    DbProcess* process;
};

ServiceNode& serviceNode() {
    static ServiceNode* made = [] {
        auto* n = new ServiceNode();
        n->node = &cantest::startNode(0, cantest::netNameFor(getpid()));
        n->info = new FourModules(0, 0);
        n->db = new DataBase(&table(), new Ram(), n->info);
        n->process = new DbProcess(*n->db, n->info);
        n->process->setPeers({{2, 0}});
        EXPECT_TRUE(IZEBDataBase(&n->db->router(), &table(), n->info)
                        .addStatusReceiver(ProcessIdent(cantest::kCatcherId, 0, 0)));
        zeb::test::startCreatedThreads();
        return n;
    }();
    return *made;
}

// Load and save of the node's parameters through the database process.
TEST(DataBaseServiceTest, LoadSaveRequestsAreAnswered) {
    ServiceNode& service = serviceNode();
    cantest::Node& node = *service.node;
    FourModules& info = *service.info;
    DataBase& db = *service.db;
    cantest::MainDiskLogFolder folder("h26dbl");
    service.process->setImageFile(
        ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString((folder.name() + "\\PARAMS.DBL").c_str()), FF_ST, false));
    EXPECT_EQ(DbProcess::processIdent(), ProcessIdent(-44, 0, 0));
    IZEBDataBase handle(&db.router(), &table(), &info);
    const DataBaseIdent persist(kPersist, 0, 1);

    auto request = [&](std::int32_t operation, std::int32_t kind) {
        LoadSaveMail message;
        message.setRequest(operation, 0, ZEBFileInfo(), kind);
        ZEBMail mail(cantest::kCatcherId, 0);
        message.toMail(mail);
        EXPECT_TRUE(MailServer::instance()->sendMailTimeout(ProcessIdent(-44, 0, 0), mail, 1000));
        ZEBMail answer;
        if (!node.catcher->next(answer) || answer.getMsgId() != LoadSaveReplyMail::kMessageId) {
            return -100;
        }
        LoadSaveReplyMail reply;
        reply.fromMail(answer);
        return static_cast<int>(reply.result);
    };

    EXPECT_EQ(request(0, DbProcess::kKindParametersAlt), 5); // nothing saved yet
    ASSERT_TRUE(handle.setLong(persist, 33));
    EXPECT_EQ(request(1, DbProcess::kKindParameters), 0);
    std::ifstream saved(folder.file("PARAMS.DBL"));
    std::string first;
    std::getline(saved, first);
    EXPECT_EQ(first.rfind("DBL1\t", 0), 0u) << first;

    ASSERT_TRUE(handle.setLong(persist, -7));
    EXPECT_EQ(request(0, DbProcess::kKindParametersAlt), 0);
    EXPECT_EQ(handle.getLong(persist), 33);

    // Another request kind is refused; a file that is no image is a format error.
    EXPECT_EQ(request(1, -5), 1);
    {
        std::ofstream bad(folder.file("PARAMS.DBL"), std::ios::trunc);
        bad << "not an image\r\n";
    }
    EXPECT_EQ(request(0, DbProcess::kKindParameters), 6);
    EXPECT_EQ(handle.getLong(persist), 33);
}

} // namespace

namespace {

// A peer's database comes up (its status mail) and goes when its unit falls silent.
TEST(DataBaseServiceTest, PeerStatusReachesTheStatusReceivers) {
    ServiceNode& service = serviceNode();
    cantest::Node& node = *service.node;
    FourModules& info = *service.info;
    DataBase& db = *service.db;
    DbProcess& process = *service.process;

    DbStatusMail up(1, 2);
    ZEBMail mail;
    mail.reset(-44, 0, 2);
    up.toMail(mail);
    ASSERT_TRUE(MailServer::instance()->sendMailTimeout(ProcessIdent(-44, 0, 0), mail, 1000));
    ZEBMail received;
    ASSERT_TRUE(node.catcher->next(received));
    ASSERT_EQ(received.getMsgId(), DbStatusMail::kMessageId);
    DbStatusMail status;
    status.fromMail(received);
    EXPECT_EQ(status.status(), 1);
    EXPECT_EQ(status.node(), 2);
    EXPECT_TRUE(process.isPeerUp(2));
    EXPECT_TRUE(db.isModuleConnected(2));

    // Writes from another node's database process: a configured peer's is taken (clamped),
    // one from a node that is no peer is not.
    auto remoteWrite = [&](std::int32_t fromUnit, std::int32_t value, std::int32_t item = kShared) {
        DbRemoteWriteMail write;
        write.itemId = item;
        write.unit = 0;
        write.index = 0;
        write.value = DbValue::ofLong(value);
        ZEBMail w;
        w.reset(-44, 0, fromUnit);
        write.toMail(w);
        return MailServer::instance()->sendMailTimeout(ProcessIdent(-44, 0, 0), w, 1000);
    };
    IZEBDataBase handle(&db.router(), &table(), &info);
    ASSERT_TRUE(remoteWrite(2, 700));
    EXPECT_TRUE(cantest::eventually([&] { return handle.getLong(DataBaseIdent(kShared, 0, 0)) == 100; }));
    ASSERT_TRUE(remoteWrite(3, 60));
    ASSERT_TRUE(remoteWrite(2, 9, kCopies)); // handled after the one before
    EXPECT_TRUE(cantest::eventually([&] { return handle.getLong(DataBaseIdent(kCopies, 0, 0)) == 9; }));
    EXPECT_EQ(handle.getLong(DataBaseIdent(kShared, 0, 0)), 100);

    // Nothing reports unit 2 alive from now on.
    UnitStatusCollection::bind().restartAllForTest(200);
    ASSERT_TRUE(node.catcher->next(received));
    ASSERT_EQ(received.getMsgId(), DbStatusMail::kMessageId);
    status.fromMail(received);
    EXPECT_EQ(status.status(), 0);
    EXPECT_EQ(status.node(), 2);
    EXPECT_FALSE(process.isPeerUp(2));
    EXPECT_FALSE(db.isModuleConnected(2));
}

} // namespace
