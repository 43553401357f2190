#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Base/Source/DataBaseProxy.h"
#include "Base/Base/Source/DataProxyProcess.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"

namespace {

class DataBaseProxyTest : public zeb::test::OsShellReady, public ::testing::Test {
protected:
    void SetUp() override { dataproxy::resetForTest(); }
    void TearDown() override { dataproxy::resetForTest(); }

    static std::string text(std::int32_t index) {
        ZEBString out;
        return dataProxyGetText(index, out).toStdString();
    }

    zeb::test::AssertReportRecorder m_asserts;
};

} // namespace

// A header text set here is kept and goes round to the other nodes as one order for all.
TEST_F(DataBaseProxyTest, ASetTextIsKeptAndPassedOn) {
    dataProxySetText(2, ZEBString("Rig 17 parameters"));
    EXPECT_EQ(text(2), "Rig 17 parameters");
    EXPECT_EQ(text(1), "");
    DataProxyOrder order;
    ASSERT_TRUE(dataproxy::popOrder(order));
    EXPECT_EQ(order.proxyId, DataBaseProxy::kProxyId);
    EXPECT_EQ(order.targetNode, DataProxyOrder::kAllNodes);
    std::int32_t index = 0;
    std::string carried;
    ASSERT_TRUE(DataBaseProxy::decode(order, index, carried));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(carried, "Rig 17 parameters");
    // The index is the order's action, the text its payload.
    EXPECT_EQ(order.action, 2);
    EXPECT_EQ(order.payloadLength, 17);
    EXPECT_EQ(order.payload[0], 'R');
    EXPECT_EQ(m_asserts.count(), 0);
}

// Another node's text arrives through the ring; the last one set wins.
TEST_F(DataBaseProxyTest, AnOrderFromAnotherNodeReplacesTheText) {
    DataProxyOrder order = DataBaseProxy::encode(5, "from the display");
    DataBaseProxy::instance().applyOrder(order, ProcessIdent());
    EXPECT_EQ(text(5), "from the display");
    order = DataBaseProxy::encode(5, "");
    DataBaseProxy::instance().applyOrder(order, ProcessIdent());
    EXPECT_EQ(text(5), "");
}

// A text longer than an order can carry is cut, alike here and on the other nodes.
TEST_F(DataBaseProxyTest, ALongTextIsCutTheSameEverywhere) {
    const std::string longText(300, 'x');
    dataProxySetText(1, ZEBString(longText));
    EXPECT_EQ(text(1), std::string(DataBaseProxy::kMaxTextBytes, 'x'));
    DataProxyOrder order;
    ASSERT_TRUE(dataproxy::popOrder(order));
    std::int32_t index = 0;
    std::string carried;
    ASSERT_TRUE(DataBaseProxy::decode(order, index, carried));
    EXPECT_EQ(carried, text(1));
}

// Indexes outside 1..5 and malformed orders are reported and change nothing.
TEST_F(DataBaseProxyTest, BadIndexesAndOrdersAreRefused) {
    dataProxySetText(3, ZEBString("kept"));
    DataProxyOrder drop;
    ASSERT_TRUE(dataproxy::popOrder(drop));

    for (std::int32_t index : {0, 6, -1}) {
        SCOPED_TRACE(index);
        const int before = m_asserts.count();
        dataProxySetText(index, ZEBString("bad"));
        EXPECT_EQ(m_asserts.count(), before + 1);
        EXPECT_FALSE(dataproxy::popOrder(drop));
        ZEBString out("untouched");
        EXPECT_EQ(dataProxyGetText(index, out).toStdString(), "untouched");
    }

    struct Case {
        std::int32_t index;
        std::int32_t length;
    };
    for (const Case c :
         {Case{0, 3}, Case{6, 3}, Case{3, DataBaseProxy::kMaxTextBytes + 1}, Case{3, 0xFFFF}}) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.length));
        DataProxyOrder order = DataBaseProxy::encode(3, "bad");
        order.action = c.index;
        order.payloadLength = static_cast<std::uint16_t>(c.length);
        const int before = m_asserts.count();
        DataBaseProxy::instance().applyOrder(order, ProcessIdent());
        EXPECT_EQ(m_asserts.count(), before + 1);
        EXPECT_EQ(text(3), "kept");
    }
}

// The order is 192 bytes and travels field by field in a full mail body; the ring's own
// proxy id (999999999) and the longest action code come through whole.
TEST_F(DataBaseProxyTest, AnOrderTravelsWholeInTheRingMail) {
    EXPECT_EQ(sizeof(DataProxyOrder), 192u);
    DataProxyMail out;
    out.order.proxyId = DataProxyProcess::kInitProxyId;
    out.order.targetNode = 12;
    out.order.action = -100027;
    ASSERT_TRUE(out.order.setPayload(std::string(DataProxyOrder::kPayloadSize, 'p')));
    out.origin = 10;
    out.kind = DataProxyMail::kOrder;
    ZEBMail mail;
    out.toMail(mail);
    EXPECT_EQ(mail.getPosition(), 200);
    EXPECT_EQ(mail.body()[0], 0xFF); // 999999999 = 0x3B9AC9FF, little-endian
    EXPECT_EQ(mail.body()[3], 0x3B);
    EXPECT_EQ(mail.body()[4], 12);
    EXPECT_EQ(mail.body()[6], 180);
    DataProxyMail in;
    in.fromMail(mail);
    EXPECT_EQ(in.order.proxyId, DataProxyProcess::kInitProxyId);
    EXPECT_EQ(in.order.targetNode, 12);
    EXPECT_EQ(in.order.action, -100027);
    std::string payload;
    ASSERT_TRUE(in.order.getPayload(payload));
    EXPECT_EQ(payload, std::string(DataProxyOrder::kPayloadSize, 'p'));
    EXPECT_EQ(in.origin, 10);
    EXPECT_EQ(in.kind, DataProxyMail::kOrder);
}

// A payload fills at most 180 bytes: a longer one is refused and the order keeps what it had;
// an empty payload, or a length beyond the payload, gives nothing.
TEST_F(DataBaseProxyTest, PayloadsAreBounded) {
    DataProxyOrder order;
    ASSERT_TRUE(order.setPayload(std::string("abc")));
    EXPECT_FALSE(order.setPayload(std::string(181, 'x')));
    EXPECT_EQ(m_asserts.count(), 1);
    std::string text;
    ASSERT_TRUE(order.getPayload(text));
    EXPECT_EQ(text, "abc");

    ASSERT_TRUE(order.setPayload(std::string(180, 'y')));
    ASSERT_TRUE(order.getPayload(text));
    EXPECT_EQ(text.size(), 180u);

    DataProxyOrder empty;
    std::vector<std::uint8_t> bytes{1, 2};
    EXPECT_FALSE(empty.getPayload(bytes));
    EXPECT_EQ(bytes.size(), 2u);
    empty.payloadLength = 181;
    EXPECT_FALSE(empty.getPayload(bytes));
    EXPECT_FALSE(empty.getPayload(text));
}

namespace {
class PlainProxy : public DataProxyBase {
public:
    explicit PlainProxy(std::int32_t id) : DataProxyBase(id) {}
};
} // namespace

// The map holds 20 proxies: a 21st is reported and not found; an unknown id is reported too.
// A proxy's posts carry its id; a whole copy is action -3 without payload.
TEST_F(DataBaseProxyTest, TheMapHoldsTwentyProxies) {
    std::vector<std::unique_ptr<PlainProxy>> proxies;
    for (std::int32_t id = 1; id <= 20; ++id) {
        proxies.push_back(std::make_unique<PlainProxy>(id));
    }
    EXPECT_EQ(m_asserts.count(), 0);
    PlainProxy extra(21);
    EXPECT_EQ(m_asserts.count(), 1);
    EXPECT_EQ(dataproxy::all().size(), 20u);
    EXPECT_EQ(dataproxy::find(21), nullptr);
    EXPECT_EQ(m_asserts.count(), 2);
    EXPECT_EQ(dataproxy::find(20), proxies.back().get());

    DataProxyOrder order;
    order.action = 5;
    order.proxyId = 99;
    proxies[3]->postOrder(order);
    proxies[4]->postWholeCopy();
    DataProxyOrder taken;
    ASSERT_TRUE(dataproxy::popOrder(taken));
    EXPECT_EQ(taken.proxyId, 4);
    EXPECT_EQ(taken.action, 5);
    ASSERT_TRUE(dataproxy::popOrder(taken));
    EXPECT_EQ(taken.proxyId, 5);
    EXPECT_EQ(taken.action, DataProxyOrder::kWholeCopy);
    EXPECT_EQ(taken.payloadLength, 0);
    EXPECT_EQ(taken.targetNode, DataProxyOrder::kAllNodes);
    EXPECT_FALSE(dataproxy::popOrder(taken));
}
