#include "Base/ZEBGeneral/Source/DataProxyBase.h"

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

void DataProxyMail::pack(ZEBMail& mail) {
    mail.writeInt32(order.proxyId);
    mail.writeInt32(order.targetNode);
    for (std::uint8_t b : order.data) {
        mail.writeUInt8(b);
    }
    mail.writeInt32(origin);
    mail.writeInt32(kind);
}

void DataProxyMail::unpack(ZEBMail& mail) {
    order.proxyId = mail.readInt32();
    order.targetNode = mail.readInt32();
    for (std::uint8_t& b : order.data) {
        b = mail.readUInt8();
    }
    origin = mail.readInt32();
    kind = mail.readInt32();
}
