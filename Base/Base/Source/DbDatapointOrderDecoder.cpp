#include "Base/Base/Source/DbDatapointOrderDecoder.h"

#include <cstring>

#include "Base/Base/Source/DbParamOrder.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"

namespace {
bool decodeDbParamOrder(const ZEBMail& mail, zeb::datapoint::DbOrderNotice& notice) {
    if (mail.getMsgId() != DbParamOrder::kMessageId) {
        return false;
    }
    ZEBMail copy(mail);
    DbParamOrder order;
    order.fromMail(copy);
    if (DbParamOrder::valueBytesOf(order.valueType()) < 0) {
        return false;
    }
    notice.ident = order.getIdent();
    notice.type = order.valueType();
    std::memcpy(notice.value, order.valueBytes(), sizeof notice.value);
    return true;
}
} // namespace

void installDbDatapointOrderDecoder() {
    zeb::datapoint::DbDatapointServer::setOrderDecoder(&decodeDbParamOrder);
}
