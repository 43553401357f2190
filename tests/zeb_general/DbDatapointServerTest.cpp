#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataBaseTestSupport.h"

using namespace zeb::datapoint;
using zeb::test::DataBaseNode;
using zeb::test::NodeModuleInfo;
using zeb::test::NoticeRecorder;

namespace {

enum : std::int32_t {
    kLongs = 10,
    kFloat = 11,
    kBool = 12,
    kText = 13,
    kWord = 14,
    kDWord = 15,
    kDouble = 16,
    kWideText = 17,
    kFloats = 20,
    kBools = 21,
    kWords = 22,
    kDWords = 23,
    kDoubles = 24,
    kUnknown = 99,
};
constexpr std::int32_t kOwnUnit = 2;
const ProcessIdent kOwner(42, 0);

void fillTable(DataBaseTable& table) {
    table.add(DataBaseTableItem(kLongs, "DBI_LONGS", DBT_LONG, 1, 0, 3, -100, 5, 100));
    table.add(DataBaseTableItem(kFloat, "DBI_FLOAT", DBT_FLOAT, 1, 0, 1, 0, 1.5, 10));
    table.add(DataBaseTableItem(kBool, "DBI_BOOL", DBT_BOOL, 1, 0, 1, 0, 0, 1));
    table.add(DataBaseTableItem(kText, "DBI_TEXT", 1, 0, 10, "abc"));
    table.add(DataBaseTableItem(kWord, "DBI_WORD", DBT_WORD, 1, 0, 1, 0, 300, 65535));
    table.add(DataBaseTableItem(kDWord, "DBI_DWORD", DBT_DWORD, 1, 0, 1, 0, 7, 100000));
    table.add(DataBaseTableItem(kDouble, "DBI_DOUBLE", DBT_DOUBLE, 1, 0, 1, -1, 0.5, 1));
    table.add(DataBaseTableItem(kFloats, "DBI_FLOATS", DBT_FLOAT, 1, 0, 2, -10, 0, 10));
    table.add(DataBaseTableItem(kBools, "DBI_BOOLS", DBT_BOOL, 1, 0, 2, 0, 0, 1));
    table.add(DataBaseTableItem(kWords, "DBI_WORDS", DBT_WORD, 1, 0, 2, 0, 0, 65535));
    table.add(DataBaseTableItem(kDWords, "DBI_DWORDS", DBT_DWORD, 1, 0, 2, 0, 0, 100000));
    table.add(DataBaseTableItem(kDoubles, "DBI_DOUBLES", DBT_DOUBLE, 1, 0, 2, -1, 0, 1));
}

// Counts notifications and keeps the value each one saw.
template <class I> class Recorder : public IDatapointSubscriber {
public:
    void notify(Datapoint& datapoint) override { seen.push_back(static_cast<I&>(datapoint).get()); }
    std::vector<typename I::ValueType> seen;
};

class DbDatapointServerTest : public ::testing::Test {
public:
    DbDatapointServerTest() : device(6, 131072, nullptr), info(0, kOwnUnit) { fillTable(table); }
    void SetUp() override {
        node = std::make_unique<DataBaseNode>(device, table, &info);
        handle = std::make_unique<IZEBDataBase>(node->db.get(), &table, &info);
        server = std::make_unique<DbDatapointServer>(*handle, kOwner);
    }
    DataBaseIdent at(std::int32_t id, std::int32_t index = 0) {
        return DataBaseIdent(id, kOwnUnit, index, &info);
    }
    DbDatapointConfig config(std::int32_t id, std::int32_t index = 0) {
        return DbDatapointConfig(at(id, index));
    }

    // What the owner process does with its change mails: hands each notice to the server.
    int handOrders() {
        int handed = 0;
        for (const auto& notice : notices.take()) {
            if (notice.subscriber == kOwner) {
                DbOrderNotice order;
                order.ident = notice.ident;
                order.type = notice.type;
                std::memcpy(order.value, notice.value.bytes(), static_cast<std::size_t>(notice.value.size()));
                server->handleOrder(order);
                ++handed;
            }
        }
        return handed;
    }

    zeb::memory::BufferMemoryDevice device;
    NodeModuleInfo info;
    DataBaseTable table;
    NoticeRecorder notices;
    std::unique_ptr<DataBaseNode> node;
    std::unique_ptr<IZEBDataBase> handle;
    std::unique_ptr<DbDatapointServer> server;
};

} // namespace

TEST_F(DbDatapointServerTest, OneDatapointPerElementAndNoneForMissingItems) {
    zeb::test::AssertReportRecorder reports;
    LongDatapoint* first = server->getLong(config(kLongs, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(server->getLong(config(kLongs, 1)), first);
    EXPECT_NE(server->getLong(config(kLongs, 2)), first);
    EXPECT_EQ(first->get(), 5);
    EXPECT_TRUE(first->isIndexed());
    EXPECT_EQ(first->getConfig().getKey(), config(kLongs, 1).getKey());

    EXPECT_EQ(server->getLong(config(kUnknown)), nullptr);
    EXPECT_EQ(server->getLong(config(kLongs, 3)), nullptr) << "past the last element";
    EXPECT_EQ(server->getFloat(config(kLongs)), nullptr) << "a long item has no float datapoint";

    EXPECT_TRUE(server->supports(config(kLongs)));
    EXPECT_FALSE(server->supports(DatapointConfig(ZEBString("plain"))));
    EXPECT_THROW(server->getLong(DatapointConfig(ZEBString("plain"))), NotSupportedConfigException);
    EXPECT_THROW(server->getLongVector(VectorDatapointConfig(ZEBString("plain"))),
                 NotSupportedConfigException);
    EXPECT_THROW(server->getLong(DbVectorDatapointConfig(kLongs, kOwnUnit)), NotSupportedConfigException)
        << "a whole item has no single-value datapoint";
}

TEST_F(DbDatapointServerTest, AWholeItemIsAVectorDatapointThatReadsAndWritesTheItem) {
    const DbVectorDatapointConfig longs(kLongs, kOwnUnit);
    EXPECT_TRUE(server->supports(longs));
    LongVectorDatapoint* vector = server->getLongVector(longs);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(server->getLongVector(longs), vector);
    EXPECT_FALSE(vector->isIndexed());
    EXPECT_EQ(vector->getSize(), 3);
    ZEBVector<std::int32_t> values;
    vector->get(values);
    EXPECT_EQ(std::vector<std::int32_t>({values[0], values[1], values[2]}),
              std::vector<std::int32_t>({5, 5, 5}));

    // The watcher of one element hears of a whole-item write through the database.
    LongDatapoint* element = server->getLong(config(kLongs, 1));
    Recorder<LongDatapoint> subscriber;
    element->subscribe(DatapointSubscription(&subscriber, false, true));
    handOrders();
    ZEBVector<std::int32_t> next(3, 0);
    next[0] = 1;
    next[1] = 2;
    next[2] = 1000;
    vector->set(next);
    EXPECT_EQ(handle->getLong(at(kLongs, 0)), 1);
    EXPECT_EQ(handle->getLong(at(kLongs, 2)), 100) << "clamped by the item";
    vector->get(values);
    EXPECT_EQ(values[2], 100);
    handOrders();
    EXPECT_EQ(subscriber.seen, std::vector<std::int32_t>({2}));

    EXPECT_THROW(vector->set(ZEBVector<std::int32_t>(2, 9)), WrongVectorSizeException);
    EXPECT_EQ(handle->getLong(at(kLongs, 0)), 1) << "a refused write changes nothing";
    Recorder<LongDatapoint> refused;
    EXPECT_THROW(vector->subscribe(DatapointSubscription(&refused, false, true)),
                 zeb::exception::NotSupportedOperationException);

    EXPECT_EQ(server->getFloatVector(longs), nullptr) << "a long item has no float vector";
    EXPECT_EQ(server->getLongVector(DbVectorDatapointConfig(kUnknown, kOwnUnit)), nullptr);
}

namespace {
// Writes two elements through the server's vector datapoint and reads them back.
template <class V, class E>
bool twoElementsRoundTrip(V* vector, const IZEBDataBase& handle, std::int32_t id, E first, E second) {
    if (vector == nullptr || vector->getSize() != 2) {
        return false;
    }
    ZEBVector<E> values(2, E{});
    values[0] = first;
    values[1] = second;
    vector->set(values, true);
    ZEBVector<E> back;
    vector->get(back);
    std::vector<E> inItem;
    const DataBaseIdent ident(id, kOwnUnit, 0);
    const bool read = detail::DbVectorAccess<E>::read(handle, ident, inItem);
    return read && back.size() == 2 && back[0] == first && back[1] == second && inItem.size() == 2 &&
           inItem[0] == first && inItem[1] == second;
}
} // namespace

TEST_F(DbDatapointServerTest, EveryVectorKindReachesItsItem) {
    const struct {
        const char* what;
        std::function<bool()> roundTrip;
    } cases[] = {
        {"float",
         [&] {
             return twoElementsRoundTrip(server->getFloatVector(DbVectorDatapointConfig(kFloats, kOwnUnit)),
                                         *handle, kFloats, 1.5f, -2.25f);
         }},
        {"bool",
         [&] {
             return twoElementsRoundTrip(server->getBoolVector(DbVectorDatapointConfig(kBools, kOwnUnit)),
                                         *handle, kBools, true, false);
         }},
        {"word",
         [&] {
             return twoElementsRoundTrip(server->getWordVector(DbVectorDatapointConfig(kWords, kOwnUnit)),
                                         *handle, kWords, std::uint16_t{40000}, std::uint16_t{7});
         }},
        {"dword",
         [&] {
             return twoElementsRoundTrip(server->getDWordVector(DbVectorDatapointConfig(kDWords, kOwnUnit)),
                                         *handle, kDWords, 99999u, 3u);
         }},
        {"double",
         [&] {
             return twoElementsRoundTrip(server->getDoubleVector(DbVectorDatapointConfig(kDoubles, kOwnUnit)),
                                         *handle, kDoubles, -0.5, 0.75);
         }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.roundTrip()) << c.what;
    }
}

TEST_F(DbDatapointServerTest, SetWritesTheItemAndNotifiesOnceEvenWhenTheOrderComesBack) {
    LongDatapoint* point = server->getLong(config(kLongs, 1));
    Recorder<LongDatapoint> subscriber;
    point->subscribe(DatapointSubscription(&subscriber, false, true));
    handOrders(); // the value sent at subscription: unchanged, so nobody hears of it
    EXPECT_TRUE(subscriber.seen.empty());

    point->set(7);
    EXPECT_EQ(handle->getLong(at(kLongs, 1)), 7);
    EXPECT_EQ(handOrders(), 1);
    EXPECT_EQ(subscriber.seen, std::vector<std::int32_t>({7}));

    // The item clamps; the datapoint shows what the item holds.
    point->set(1000);
    EXPECT_EQ(handOrders(), 1);
    EXPECT_EQ(point->get(), 100);
    EXPECT_EQ(subscriber.seen, std::vector<std::int32_t>({7, 100}));
}

TEST_F(DbDatapointServerTest, WritesThroughTheDatabaseReachTheSubscribersOfEveryKind) {
    struct Case {
        const char* what;
        std::function<Datapoint*(DbDatapointServer&)> get;
        std::function<bool(IZEBDataBase&)> write;
        std::function<bool(Datapoint&)> shows;
    };
    auto ident = [this](std::int32_t id) { return at(id); };
    const std::vector<Case> cases = {
        {"long", [&](DbDatapointServer& s) { return s.getLong(config(kLongs)); },
         [&](IZEBDataBase& h) { return h.setLong(ident(kLongs), -9); },
         [](Datapoint& d) { return static_cast<LongDatapoint&>(d).get() == -9; }},
        {"float", [&](DbDatapointServer& s) { return s.getFloat(config(kFloat)); },
         [&](IZEBDataBase& h) { return h.setFloat(ident(kFloat), 2.25); },
         [](Datapoint& d) { return static_cast<FloatDatapoint&>(d).get() == 2.25f; }},
        {"bool", [&](DbDatapointServer& s) { return s.getBool(config(kBool)); },
         [&](IZEBDataBase& h) { return h.setBool(ident(kBool), true); },
         [](Datapoint& d) { return static_cast<BoolDatapoint&>(d).get(); }},
        {"text", [&](DbDatapointServer& s) { return s.getString(config(kText)); },
         [&](IZEBDataBase& h) { return h.setString(ident(kText), ZEBString("xyz")); },
         [](Datapoint& d) { return static_cast<StringDatapoint&>(d).get() == ZEBString("xyz"); }},
        {"word", [&](DbDatapointServer& s) { return s.getWord(config(kWord)); },
         [&](IZEBDataBase& h) { return h.setWord(ident(kWord), 40000); },
         [](Datapoint& d) { return static_cast<WordDatapoint&>(d).get() == 40000; }},
        {"dword", [&](DbDatapointServer& s) { return s.getDWord(config(kDWord)); },
         [&](IZEBDataBase& h) { return h.setDWord(ident(kDWord), 99999); },
         [](Datapoint& d) { return static_cast<DWordDatapoint&>(d).get() == 99999u; }},
        {"double", [&](DbDatapointServer& s) { return s.getDouble(config(kDouble)); },
         [&](IZEBDataBase& h) { return h.setDouble(ident(kDouble), -0.75); },
         [](Datapoint& d) { return static_cast<DoubleDatapoint&>(d).get() == -0.75; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct Counter : IDatapointSubscriber {
            void notify(Datapoint& d) override {
                ++count;
                valueSeen = shows(d);
            }
            std::function<bool(Datapoint&)> shows;
            int count = 0;
            bool valueSeen = false;
        } counter;
        counter.shows = c.shows;
        Datapoint* point = c.get(*server);
        ASSERT_NE(point, nullptr);
        point->subscribe(DatapointSubscription(&counter, false, true));
        handOrders();
        ASSERT_EQ(counter.count, 0);

        ASSERT_TRUE(c.write(*handle));
        EXPECT_EQ(counter.count, 0) << "nothing before the owner hands the order";
        handOrders();
        EXPECT_EQ(counter.count, 1);
        EXPECT_TRUE(counter.valueSeen);
        point->unsubscribe(&counter);
    }
}

TEST_F(DbDatapointServerTest, OrdersForOtherElementsOrUnknownTypesChangeNothing) {
    LongDatapoint* point = server->getLong(config(kLongs, 0));
    Recorder<LongDatapoint> subscriber;
    point->subscribe(DatapointSubscription(&subscriber, false, true));

    DbOrderNotice other;
    other.ident = at(kLongs, 2);
    other.type = DBT_LONG;
    other.value[0] = 1;
    server->handleOrder(other);
    DbOrderNotice badType;
    badType.ident = at(kLongs, 0);
    badType.type = 9;
    badType.value[0] = 1;
    server->handleOrder(badType);
    EXPECT_TRUE(subscriber.seen.empty());

    // The same notice for the subscribed element is heard.
    DbOrderNotice own = other;
    own.ident = at(kLongs, 0);
    own.value[0] = 3;
    server->handleOrder(own);
    EXPECT_EQ(subscriber.seen.size(), 1u);
}

TEST_F(DbDatapointServerTest, DestroyingTheServerEndsItsSubscriptionsAtTheDatabase) {
    ASSERT_NE(server->getLong(config(kLongs)), nullptr);
    notices.take();
    server.reset();
    ASSERT_TRUE(handle->setLong(at(kLongs), 11));
    EXPECT_TRUE(notices.take().empty());
}

namespace {

// A mail service that only keeps its handlers.
class HandlerKeepingMailService : public zeb::mail::IMailService {
public:
    void addMailHandler(zeb::mail::IMailHandler* h) override { handlers.push_back(h); }
    void removeMailHandler(zeb::mail::IMailHandler* h) override { std::erase(handlers, h); }
    void sendMail(Message&) override {}
    void sendMail(const ProcessIdent&, Message&) override {}
    bool sendMailTimeout(Message&, std::int32_t) override { return false; }
    bool sendMailTimeout(const ProcessIdent&, Message&, std::int32_t) override { return false; }
    void sendUrgentMail(Message&) override {}
    void sendUrgentMail(const ProcessIdent&, Message&) override {}
    bool sendUrgentMailTimeout(Message&, std::int32_t) override { return false; }
    bool sendUrgentMailTimeout(const ProcessIdent&, Message&, std::int32_t) override { return false; }
    bool trySendMail(Message&) override { return false; }
    bool trySendMail(const ProcessIdent&, Message&) override { return false; }
    bool trySendUrgentMail(Message&) override { return false; }
    bool trySendUrgentMail(const ProcessIdent&, Message&) override { return false; }
    std::vector<zeb::mail::IMailHandler*> handlers;
};

// Test layout of a change mail: message id 7, then item id and value (long items only).
bool decodeTestOrder(const ZEBMail& mail, DbOrderNotice& notice) {
    if (mail.getMsgId() != 7) {
        return false;
    }
    ZEBMail copy(mail);
    copy.resetPosition();
    notice.ident = DataBaseIdent(copy.readInt32(), kOwnUnit, 0);
    notice.type = DBT_LONG;
    const std::int32_t value = copy.readInt32();
    std::memcpy(notice.value, &value, sizeof value);
    return true;
}

} // namespace

TEST_F(DbDatapointServerTest, WithAMailServiceTheChangeMailsAreTakenByTheServer) {
    HandlerKeepingMailService mails;
    auto mailed = std::make_unique<DbDatapointServer>(*handle, kOwner, &mails);
    ASSERT_EQ(mails.handlers.size(), 1u);
    LongDatapoint* point = mailed->getLong(config(kLongs));
    Recorder<LongDatapoint> subscriber;
    point->subscribe(DatapointSubscription(&subscriber, false, true));

    ZEBMail mail;
    mail.setMsgId(7);
    mail.writeInt32(kLongs);
    mail.writeInt32(-4);
    zeb::mail::MailEvent event(0, 7, mail);

    DbDatapointServer::setOrderDecoder(nullptr);
    EXPECT_FALSE(mails.handlers[0]->handleMail(event)) << "no reader installed: not taken";
    DbDatapointServer::setOrderDecoder(&decodeTestOrder);
    ASSERT_TRUE(handle->setLong(at(kLongs), -4));
    EXPECT_TRUE(mails.handlers[0]->handleMail(event));
    EXPECT_EQ(subscriber.seen, std::vector<std::int32_t>({-4}));
    DbDatapointServer::setOrderDecoder(nullptr);

    mailed.reset();
    EXPECT_TRUE(mails.handlers.empty());
}
