#include "Base/ZEBGeneral/Source/GlobalResource.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
std::atomic<GlobalResourceAllocate*> g_allocator{nullptr};
constexpr int kAllocatorPriority = 31;
constexpr int kStackSize = 16384;
constexpr int kMailboxSlots = 200;
} // namespace

int GlobalResourceData::pack(unsigned char* buffer, int size, bool write) {
    if (buffer == nullptr || size < 8) {
        ZEB_ASSERT_VALUE(size);
        return 0;
    }
    packInt32(resourceId, buffer, 4, write);
    packInt32(action, buffer + 4, 4, write);
    return 8;
}

void GlobalResourceMail::pack(ZEBMail& mail) {
    unsigned char packed[8];
    m_data.pack(packed, sizeof(packed), true);
    for (unsigned char byte : packed) {
        mail.writeUInt8(byte);
    }
}

void GlobalResourceMail::unpack(ZEBMail& mail) {
    unsigned char packed[8];
    for (unsigned char& byte : packed) {
        byte = mail.readUInt8();
    }
    m_data.pack(packed, sizeof(packed), false);
}

// ---------------------------------------------------------------------------------------

void GlobalResource::lock() {
    GlobalResourceAllocate* allocator = GlobalResourceAllocate::instance();
    if (allocator == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    allocator->lock(m_id);
}

bool GlobalResource::lockTimeout(int) {
    ZEB_ASSERT_FAILED();
    return false;
}

void GlobalResource::unlock() {
    GlobalResourceAllocate* allocator = GlobalResourceAllocate::instance();
    if (allocator == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    allocator->unlock(m_id);
}

// ---------------------------------------------------------------------------------------

GlobalResourceAllocate::GlobalResourceAllocate(std::int32_t processId, const ProcessIdent& arbiter)
    : ZEBProcess(processId, kAllocatorPriority, kStackSize, kMailboxSlots, "GLOBAL_RES_ALLOC"),
      m_arbiter(arbiter), m_mutexes(kCapacity), m_requestReady(kCapacity), m_releaseReady(kCapacity) {
    GlobalResourceAllocate* expected = nullptr;
    if (!g_allocator.compare_exchange_strong(expected, this)) {
        ZEB_ASSERT_FAILED();
    }
}

GlobalResourceAllocate* GlobalResourceAllocate::instance() {
    return g_allocator.load();
}

GlobalResourceAllocate::Local GlobalResourceAllocate::localOf(std::int32_t id) {
    m_mapLock.lock();
    Local local;
    ZEBMutex*& mutex = m_mutexes.findOrInsert(id);
    if (mutex == nullptr) {
        mutex = new ZEBMutex("GlobalResourceAllocate,MtxMap");
    }
    OSH_SEMAPHORE& request = m_requestReady.findOrInsert(id);
    if (request == nullptr) {
        oshCreateNamedSemaphore(request, 0, "GlobalResourceAllocate,ReqRdyM");
    }
    OSH_SEMAPHORE& release = m_releaseReady.findOrInsert(id);
    if (release == nullptr) {
        oshCreateNamedSemaphore(release, 0, "GlobalResourceAllocate,RelRdyM");
    }
    local.mutex = mutex;
    local.requestReady = request;
    local.releaseReady = release;
    m_mapLock.unlock();
    return local;
}

void GlobalResourceAllocate::lock(std::int32_t id) {
    Local local = localOf(id);
    local.mutex->lock();
    GlobalResourceMail mail(GlobalResourceData(id, GlobalResourceData::kRequest));
    sendMail(m_arbiter, mail);
    oshWaitSemaphore(local.requestReady);
}

void GlobalResourceAllocate::unlock(std::int32_t id) {
    Local local = localOf(id);
    GlobalResourceMail mail(GlobalResourceData(id, GlobalResourceData::kRelease));
    sendMail(m_arbiter, mail);
    oshWaitSemaphore(local.releaseReady);
    local.mutex->unlock();
}

void GlobalResourceAllocate::run() {
    for (;;) {
        ZEBMail mail;
        waitMail(mail);
        if (mail.getMsgId() != GlobalResourceMail::kMessageId) {
            ZEB_ASSERT_FAILED();
            continue;
        }
        GlobalResourceMail message;
        message.fromMail(mail);
        const GlobalResourceData data = message.data();
        Local local = localOf(data.resourceId);
        if (data.action == GlobalResourceData::kGranted) {
            oshReleaseSemaphore(local.requestReady);
        } else if (data.action == GlobalResourceData::kReleased) {
            oshReleaseSemaphore(local.releaseReady);
        } else {
            ZEB_ASSERT_FAILED();
        }
    }
}

// ---------------------------------------------------------------------------------------

GlobalResourceManager::GlobalResourceManager(std::int32_t processId)
    : ZEBProcess(processId, kAllocatorPriority, kStackSize, kMailboxSlots, "GLOBAL_RES_MGR"),
      m_records(kCapacity) {}

void GlobalResourceManager::reply(const ProcessIdent& receiver, std::int32_t id, std::int32_t action) {
    m_send.setData(GlobalResourceData(id, action));
    sendMail(receiver, m_send);
}

void GlobalResourceManager::handle(const ProcessIdent& sender, const GlobalResourceData& request) {
    ResourceRecord*& slot = m_records.findOrInsert(request.resourceId);
    if (slot == nullptr) {
        slot = new ResourceRecord();
    }
    ResourceRecord& record = *slot;
    if (!record.locked) {
        if (request.action == GlobalResourceData::kRequest) {
            record.locked = true;
            record.owner = sender;
            record.request = request;
            reply(sender, request.resourceId, GlobalResourceData::kGranted);
        } else {
            ZEB_ASSERT_FAILED();
        }
        return;
    }
    if (request.action == GlobalResourceData::kRequest) {
        record.waiting.put(Waiting{sender, request});
        return;
    }
    if (request.action == GlobalResourceData::kRelease) {
        if (!(sender == record.owner)) {
            ZEB_ASSERT_VALUE(sender.processId());
            ZEB_ASSERT_VALUE(sender.instance());
            ZEB_ASSERT_VALUE(sender.hardwareUnit());
            return;
        }
        reply(record.owner, request.resourceId, GlobalResourceData::kReleased);
        Waiting next;
        if (record.waiting.get(next)) {
            record.owner = next.requester;
            record.request = next.request;
            reply(next.requester, next.request.resourceId, GlobalResourceData::kGranted);
        } else {
            record.locked = false;
        }
        return;
    }
    ZEB_ASSERT_VALUE(request.action);
}

void GlobalResourceManager::run() {
    for (;;) {
        ZEBMail mail;
        waitMail(mail);
        if (mail.getMsgId() != GlobalResourceMail::kMessageId) {
            ZEB_ASSERT_FAILED();
            continue;
        }
        m_receive.fromMail(mail);
        handle(mail.getSender(), m_receive.data());
    }
}
