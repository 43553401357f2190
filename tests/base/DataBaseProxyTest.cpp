#include <gtest/gtest.h>

#include <string>

#include "Base/Base/Source/DataBaseProxy.h"
#include "Base/Base/Source/DataProxyProcess.h"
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

void setWord(DataProxyOrder& order, int offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        order.data[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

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
    // Byte layout: index and length little-endian, then the characters.
    EXPECT_EQ(order.data[0], 2);
    EXPECT_EQ(order.data[4], 17);
    EXPECT_EQ(order.data[8], 'R');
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
    for (const Case c : {Case{0, 3}, Case{6, 3}, Case{3, -1}, Case{3, DataBaseProxy::kMaxTextBytes + 1},
                         Case{3, 0x7FFFFFFF}}) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.length));
        DataProxyOrder order = DataBaseProxy::encode(3, "bad");
        setWord(order, 0, c.index);
        setWord(order, 4, c.length);
        const int before = m_asserts.count();
        DataBaseProxy::instance().applyOrder(order, ProcessIdent());
        EXPECT_EQ(m_asserts.count(), before + 1);
        EXPECT_EQ(text(3), "kept");
    }
}
