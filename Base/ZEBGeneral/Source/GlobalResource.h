#pragma once

#include <cstdint>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Include/ZEBQueue.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/ZEBObject.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

// One request or answer about a global resource.
class GlobalResourceData : public ZEBObject {
public:
    static constexpr std::int32_t kRequest = 1;
    static constexpr std::int32_t kGranted = 2;
    static constexpr std::int32_t kRelease = 3;
    static constexpr std::int32_t kReleased = 4;

    GlobalResourceData() = default;
    GlobalResourceData(std::int32_t id, std::int32_t a) : action(a), resourceId(id) {}
    // Resource id, then action, 32 bits each.
    int pack(unsigned char* buffer, int size, bool write) override;

    std::int32_t action = 0;
    std::int32_t resourceId = -1;
};

class GlobalResourceMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -23;
    GlobalResourceMail() : Message(kMessageId) {}
    explicit GlobalResourceMail(const GlobalResourceData& data) : Message(kMessageId), m_data(data) {}
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;
    GlobalResourceData data() const { return m_data; }
    void setData(const GlobalResourceData& data) { m_data = data; }

private:
    GlobalResourceData m_data;
};

// A mutex that holds across all nodes of the machine: lock waits until no process anywhere
// else holds the same id. Waits without limit.
class GlobalResource : public zeb::ZEBMutexBase {
public:
    explicit GlobalResource(std::int32_t id) : m_id(id) {}
    void lock() override;
    // Not supported: asserts and gives false.
    bool lockTimeout(int ms) override;
    void unlock() override;

private:
    std::int32_t m_id;
};

// The node's agent of the global resources: serialises the node's threads per id and talks
// to the arbiter on their behalf.
class GlobalResourceAllocate : public ZEBProcess {
public:
    static constexpr int kCapacity = 20;

    GlobalResourceAllocate(std::int32_t processId, const ProcessIdent& arbiter);
    static GlobalResourceAllocate* instance();

    void lock(std::int32_t id);
    void unlock(std::int32_t id);
    void run() override;

private:
    struct Local {
        ZEBMutex* mutex = nullptr;
        OSH_SEMAPHORE requestReady = nullptr;
        OSH_SEMAPHORE releaseReady = nullptr;
    };
    Local localOf(std::int32_t id);

    ProcessIdent m_arbiter;
    ZEBMutex m_mapLock{"GlobalResourceAllocate"};
    ZEBMap<std::int32_t, ZEBMutex*> m_mutexes;
    ZEBMap<std::int32_t, OSH_SEMAPHORE> m_requestReady;
    ZEBMap<std::int32_t, OSH_SEMAPHORE> m_releaseReady;
};

// The arbiter of the global resources (one per machine, on hardware unit 0).
class GlobalResourceManager : public ZEBProcess {
public:
    static constexpr int kCapacity = 20;
    static constexpr std::int32_t kProcessId = -85;

    explicit GlobalResourceManager(std::int32_t processId = kProcessId);
    void run() override;

    // One mail as run handles it (the sender is the mail's sender).
    void handle(const ProcessIdent& sender, const GlobalResourceData& request);

private:
    struct Waiting {
        ProcessIdent requester;
        GlobalResourceData request;
    };
    struct ResourceRecord {
        ProcessIdent owner;
        GlobalResourceData request;
        ZEBQueue<Waiting> waiting;
        bool locked = false;
    };
    void reply(const ProcessIdent& receiver, std::int32_t id, std::int32_t action);

    GlobalResourceMail m_receive;
    GlobalResourceMail m_send;
    ZEBMap<std::int32_t, ResourceRecord*> m_records;
};
