#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/DefaultModuleInfo.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/memory/IMemoryDevice.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/DbItem.h"
#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"
#include "Base/ZEBGeneral/Source/memory/INvRamUpdater.h"
#include "Base/ZEBGeneral/Source/memory/MultiSizeMemoryPool.h"
#include "Base/ZEBGeneral/Source/memory/NvRam.h"
#include "Base/ZEBGeneral/Source/memory/NvRamProxy.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"

namespace zeb::test {
using namespace zeb::memory;

// A node of the given kind whose own database unit is `unit`.
class NodeModuleInfo : public zeb::DefaultModuleInfo {
public:
    NodeModuleInfo(std::int32_t kind, std::int32_t unit) : m_kind(kind), m_unit(unit) {}
    std::int32_t nodeKind() const override { return m_kind; }
    std::int32_t ownDatabaseUnit() const override { return m_unit; }
    const char* moduleName(std::int32_t) const override { return "TESTMOD"; }

private:
    std::int32_t m_kind;
    std::int32_t m_unit;
};

// Copies each request to NV-RAM at once, so NV-RAM is always as the writer task leaves it.
class ImmediateNvRamUpdater : public zeb::memory::INvRamUpdater {
public:
    ImmediateNvRamUpdater(zeb::memory::IMemory& nvRam, zeb::memory::IMemory& ram)
        : m_nvRam(nvRam), m_ram(ram) {}
    bool requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(m_ram.sizeOf(ramHandle)));
        return m_ram.read(ramHandle, bytes.data()) && m_nvRam.write(nvHandle, bytes.data());
    }
    bool requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle, std::int32_t index) override {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(m_ram.elementSize(ramHandle)));
        return m_ram.readElement(ramHandle, bytes.data(), index) &&
               m_nvRam.writeElement(nvHandle, bytes.data(), index);
    }
    zeb::memory::IMemoryPool* memoryPool() override { return &m_pool; }

private:
    zeb::memory::IMemory& m_nvRam;
    zeb::memory::IMemory& m_ram;
    zeb::memory::MultiSizeMemoryPool m_pool{32, nullptr};
};

class RecursiveTestMutex : public zeb::ZEBMutexBase {
public:
    void lock() override { m_mutex.lock(); }
    bool lockTimeout(int) override { return m_mutex.try_lock(); }
    void unlock() override { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// One start of a node: the NV-RAM stores over the node's lasting device, and its database.
struct DataBaseNode {
    DataBaseNode(zeb::memory::IMemoryDevice& device, const DataBaseTable& table, zeb::IModuleInfo* info)
        : nvRam(&device), updater(nvRam, ram), proxy(&nvRam, &ram, &updater, &mutex, 500),
          db(std::make_unique<StandAloneDataBase>(&table, &proxy, info)) {}
    NvRam nvRam;
    Ram ram;
    ImmediateNvRamUpdater updater;
    RecursiveTestMutex mutex;
    NvRamProxy proxy;
    std::unique_ptr<StandAloneDataBase> db;
};

// Records the change notices of the database (installed for the life of the object).
class NoticeRecorder {
public:
    struct Notice {
        ProcessIdent subscriber;
        DataBaseIdent ident;
        std::int32_t type;
        DbValue value;
    };
    NoticeRecorder() {
        s_current = this;
        DbItem::setNotifier(&record);
    }
    ~NoticeRecorder() {
        DbItem::setNotifier(nullptr);
        s_current = nullptr;
    }
    std::vector<Notice> take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Notice> out;
        out.swap(m_notices);
        return out;
    }

private:
    static void record(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t type,
                       const DbValue& value) {
        std::lock_guard<std::mutex> lock(s_current->m_mutex);
        s_current->m_notices.push_back(Notice{subscriber, ident, type, value});
    }
    static inline NoticeRecorder* s_current = nullptr;
    std::mutex m_mutex;
    std::vector<Notice> m_notices;
};

} // namespace zeb::test
