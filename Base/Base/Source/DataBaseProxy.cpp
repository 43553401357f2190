#include "Base/Base/Source/DataBaseProxy.h"

#include <algorithm>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

DataBaseProxy& DataBaseProxy::instance() {
    static DataBaseProxy* proxy = nullptr;
    SingletonLock lock;
    if (proxy == nullptr) {
        proxy = new DataBaseProxy();
    }
    return *proxy;
}

bool DataBaseProxy::validIndex(std::int32_t index) {
    return index >= kFirstText && index <= kLastText;
}

void DataBaseProxy::setText(std::int32_t index, const ZEBString& text) {
    if (!validIndex(index)) {
        ZEB_ASSERT_VALUE(index);
        return;
    }
    std::string value = text.toStdString();
    if (value.size() > static_cast<std::size_t>(kMaxTextBytes)) {
        value.resize(static_cast<std::size_t>(kMaxTextBytes));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts[index - 1] = value;
    }
    dataproxy::pushOrder(encode(index, value));
}

ZEBString& DataBaseProxy::getText(std::int32_t index, ZEBString& out) const {
    if (!validIndex(index)) {
        ZEB_ASSERT_VALUE(index);
        return out;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    out = ZEBString(m_texts[index - 1]);
    return out;
}

void DataBaseProxy::applyOrder(DataProxyOrder& order, const ProcessIdent& /*next*/) {
    std::int32_t index = 0;
    std::string text;
    if (!decode(order, index, text)) {
        ZEB_ASSERT_VALUE(index);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[index - 1] = text;
}

DataProxyOrder DataBaseProxy::encode(std::int32_t index, const std::string& text) {
    DataProxyOrder order;
    order.proxyId = kProxyId;
    order.targetNode = DataProxyOrder::kAllNodes;
    order.action = index;
    order.setPayload(text.data(), std::min(text.size(), static_cast<std::size_t>(kMaxTextBytes)));
    return order;
}

bool DataBaseProxy::decode(const DataProxyOrder& order, std::int32_t& index, std::string& text) {
    index = order.action;
    if (!validIndex(index) || order.payloadLength > kMaxTextBytes) {
        return false;
    }
    // An empty payload is an empty text.
    if (!order.getPayload(text)) {
        text.clear();
    }
    return true;
}
