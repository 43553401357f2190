#include <gtest/gtest.h>

#include <cstring>

#include "Base/Base/Source/DbDatapointOrderDecoder.h"
#include "Base/Base/Source/DbParamOrder.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"

using zeb::datapoint::DbDatapointServer;
using zeb::datapoint::DbOrderNotice;

TEST(DbDatapointOrderDecoder, ReadsTheDatabasesChangeMailsAndNothingElse) {
    installDbDatapointOrderDecoder();
    auto decode = DbDatapointServer::getOrderDecoder();
    ASSERT_NE(decode, nullptr);

    struct Case {
        std::int32_t type;
        std::uint8_t value[8];
        int bytes;
    };
    const Case cases[] = {
        {DbParamOrder::TYPE_LONG, {0xFE, 0xFF, 0xFF, 0xFF}, 4},
        {DbParamOrder::TYPE_BOOL, {1}, 1},
        {DbParamOrder::TYPE_WORD, {0x34, 0x12}, 2},
        {DbParamOrder::TYPE_DOUBLE, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 8},
        {DbParamOrder::TYPE_STRING, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DbParamOrder order;
        order.setOrder(31, 2, c.value, c.type, 1, true);
        ZEBMail mail;
        order.toMail(mail);
        DbOrderNotice notice;
        ASSERT_TRUE(decode(mail, notice));
        EXPECT_EQ(notice.ident.itemId(), 31);
        EXPECT_EQ(notice.ident.index(), 1);
        EXPECT_EQ(notice.type, c.type);
        EXPECT_EQ(std::memcmp(notice.value, c.value, static_cast<std::size_t>(c.bytes)), 0);
    }

    ZEBMail other;
    other.setMsgId(DbParamOrder::kMessageId + 1);
    DbOrderNotice notice;
    EXPECT_FALSE(decode(other, notice));
    DbDatapointServer::setOrderDecoder(nullptr);
}
