#include "Base/ZEBGeneral/Source/DataProxyBase.h"

#include <algorithm>
#include <cstring>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {
struct Registry {
    std::mutex mutex; // "DataProxyQueue" and the map
    std::map<std::int32_t, DataProxyBase*> proxies;
    std::deque<DataProxyOrder> queue;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

DataProxyBase::DataProxyBase(std::int32_t id) : m_id(id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.proxies.size() >= kMapCapacity) {
        ZEB_ASSERT_VALUE(id);
        return;
    }
    r.proxies[id] = this;
}

DataProxyBase::~DataProxyBase() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.proxies.find(m_id);
    if (it != r.proxies.end() && it->second == this) {
        r.proxies.erase(it);
    }
}

void DataProxyBase::postOrder(DataProxyOrder order) {
    order.proxyId = m_id;
    dataproxy::pushOrder(order);
}

void DataProxyBase::postWholeCopy() {
    DataProxyOrder order;
    order.action = DataProxyOrder::kWholeCopy;
    postOrder(order);
}

namespace dataproxy {

DataProxyBase* find(std::int32_t id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.proxies.find(id);
    if (it == r.proxies.end()) {
        ZEB_ASSERT_VALUE(id);
        return nullptr;
    }
    return it->second;
}

std::vector<DataProxyBase*> all() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<DataProxyBase*> out;
    for (auto& [id, proxy] : r.proxies) {
        out.push_back(proxy);
    }
    return out;
}

void pushOrder(const DataProxyOrder& order) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.queue.push_back(order);
}

bool popOrder(DataProxyOrder& order) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.queue.empty()) {
        return false;
    }
    order = r.queue.front();
    r.queue.pop_front();
    return true;
}

void resetForTest() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.proxies.clear();
    r.queue.clear();
}

} // namespace dataproxy

bool DataProxyOrder::setPayload(const void* bytes, std::size_t length) {
    if (length > static_cast<std::size_t>(kPayloadSize) || (bytes == nullptr && length != 0)) {
        ZEB_ASSERT_VALUE(static_cast<std::int32_t>(std::min<std::size_t>(length, 0x7FFFFFFF)));
        return false;
    }
    if (length != 0) {
        std::memcpy(payload, bytes, length);
    }
    std::memset(payload + length, 0, static_cast<std::size_t>(kPayloadSize) - length);
    payloadLength = static_cast<std::uint16_t>(length);
    return true;
}

bool DataProxyOrder::getPayload(std::vector<std::uint8_t>& bytes) const {
    if (payloadLength < 1 || payloadLength > kPayloadSize) {
        return false;
    }
    bytes.assign(payload, payload + payloadLength);
    return true;
}

bool DataProxyOrder::getPayload(std::string& text) const {
    if (payloadLength < 1 || payloadLength > kPayloadSize) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(payload), payloadLength);
    return true;
}

void DataProxyMail::pack(ZEBMail& mail) {
    mail.writeInt32(order.proxyId);
    mail.writeInt16(order.targetNode);
    mail.writeUInt16(order.payloadLength);
    mail.writeInt32(order.action);
    for (std::uint8_t b : order.payload) {
        mail.writeUInt8(b);
    }
    mail.writeInt32(origin);
    mail.writeInt32(kind);
}

void DataProxyMail::unpack(ZEBMail& mail) {
    order.proxyId = mail.readInt32();
    order.targetNode = mail.readInt16();
    // A length beyond the payload stays as it came: getPayload refuses such an order.
    order.payloadLength = mail.readUInt16();
    order.action = mail.readInt32();
    for (std::uint8_t& b : order.payload) {
        b = mail.readUInt8();
    }
    origin = mail.readInt32();
    kind = mail.readInt32();
}
