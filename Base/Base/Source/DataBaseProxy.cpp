#include "Base/Base/Source/DataBaseProxy.h"

#include <algorithm>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
void putWord(std::uint8_t* at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
std::int32_t getWord(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}
} // namespace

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
    const auto length =
        static_cast<std::int32_t>(std::min(text.size(), static_cast<std::size_t>(kMaxTextBytes)));
    putWord(order.data, index);
    putWord(order.data + 4, length);
    std::memcpy(order.data + 8, text.data(), static_cast<std::size_t>(length));
    return order;
}

bool DataBaseProxy::decode(const DataProxyOrder& order, std::int32_t& index, std::string& text) {
    index = getWord(order.data);
    const std::int32_t length = getWord(order.data + 4);
    if (!validIndex(index) || length < 0 || length > kMaxTextBytes) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(order.data + 8), static_cast<std::size_t>(length));
    return true;
}
