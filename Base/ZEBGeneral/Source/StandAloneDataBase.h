#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/memory/IMemory.h"
#include "Base/ZEBGeneral/Source/ZEBDataBase.h"

class DataBaseTable;
class DbItem;
class Ram;
class ZEBDiskFile;
namespace zeb {
class IModuleInfo;
}

// One item record of the stand-alone data base.
struct DbTableItemSA {
    DbItem* item = nullptr; // owned; null only while the record is being built
    std::int32_t numberOfItems = 1;
    std::int32_t type = -1; // -1 until the item has been built
};

// The built-in parameter database of a node without a data-base task: one run-time item per
// table row, persistent items (memory class 0) and retained ones (2) in NV-RAM through the
// proxy, the others in RAM. Every operation runs in the caller's thread under m_mutex; image
// export and import hold m_fileMutex for their whole run (order: file mutex, then m_mutex).
// Only one instance may exist in a process.
//
// At construction the first NV-RAM item holds the table's layout checksum: when it differs
// from the stored one, the NV-RAM is cleared and every item starts from its defaults.
class StandAloneDataBase : public ZEBDataBase {
public:
    // moduleInfo: the own module's facts (none: the installed module information).
    StandAloneDataBase(const DataBaseTable* table, zeb::memory::IMemory* nvRamProxy,
                       zeb::IModuleInfo* moduleInfo = nullptr);
    ~StandAloneDataBase() override;
    StandAloneDataBase(const StandAloneDataBase&) = delete;
    StandAloneDataBase& operator=(const StandAloneDataBase&) = delete;

    bool getItemAccess(DbItemAccess& access, std::int32_t id, std::int32_t reserved,
                       std::int32_t type) override;
    void moduleDisconnected(const char*) override {}
    void setOption(std::int32_t value) override { m_optionFlag = static_cast<std::uint8_t>(value & 0xFF); }
    void registerModuleListener(const ProcessIdent&, std::int32_t, std::int32_t) override {}
    void notifyModuleListeners(std::int32_t, std::int32_t) override {}

    bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values,
                     bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<double>& values, bool clamp) override;
    bool write(const DataBaseIdent& ident, float value) override;
    bool write(const DataBaseIdent& ident, std::uint32_t value) override;
    bool write(const DataBaseIdent& ident, const ZEBString& value) override;
    bool write(const DataBaseIdent& ident, const ZEBStringUC& value) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values,
                     bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<float>& values, bool clamp) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<bool>& values) override;
    bool writeVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values,
                     bool clamp) override;
    bool write(const DataBaseIdent& ident, std::uint16_t value) override;
    bool write(const DataBaseIdent& ident, double value) override;
    bool write(const DataBaseIdent& ident, std::int32_t value) override;
    bool write(const DataBaseIdent& ident, bool value) override;

    bool readVector(const DataBaseIdent& ident, std::vector<double>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values,
                    std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::uint32_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, float& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, ZEBString& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, ZEBStringUC& value, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values,
                    std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<float>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<bool>& values, std::int32_t& error) override;
    bool readVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values,
                    std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::uint16_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, double& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, std::int32_t& value, std::int32_t& error) override;
    bool read(const DataBaseIdent& ident, bool& value, std::int32_t& error) override;

    bool subscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, bool everyWrite,
                   bool sendNow) override;
    bool unsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident, std::int32_t flag) override;
    bool testConfigFlagA(const DataBaseIdent&) override { return true; }
    bool testConfigFlagB(const DataBaseIdent&) override { return true; }
    bool isValidIndex(const DataBaseIdent& ident) override;
    std::int32_t numberOfItems(const DataBaseIdent& ident) override;
    std::int32_t type(const DataBaseIdent& ident) override;
    std::int32_t ownerUnit(const DataBaseIdent& ident) override;
    bool exportImage(ZEBDataBaseImage& image) override;
    bool importImage(const ZEBDataBaseImage& image) override;
    bool isReady() override { return true; }
    std::uint32_t millisecondsSinceWrite(const DataBaseIdent& ident) override;

    // Sum of the element counts of the items of memory class 0.
    std::int32_t nvElementCount() const { return m_nvElementCount; }
    std::uint8_t optionFlag() const { return m_optionFlag; }
    // True when construction found another table layout in NV-RAM and reset every item.
    bool wasReset() const { return m_reset; }
    // Milliseconds the import pauses after each element it writes (5), so that other threads
    // keep access during a long import.
    void setImportPauseMs(std::uint32_t ms) { m_importPauseMs = ms; }

    static std::atomic<int> m_instanceCounter;

private:
    DbTableItemSA* find(std::int32_t id);
    std::int32_t checkScalar(const DataBaseIdent& ident, std::int32_t expectedType, DbTableItemSA*& record);
    std::int32_t checkVector(const DataBaseIdent& ident, std::int32_t expectedType, std::size_t length,
                             DbTableItemSA*& record);
    std::int32_t checkText(const DataBaseIdent& ident, std::int32_t expectedType, DbTableItemSA*& record);
    template <class Text, class Chars, class ReadItem>
    bool readTextItem(const DataBaseIdent& ident, std::int32_t type, Text& value, std::int32_t& error,
                      ReadItem readItem);
    bool writeScalar(const DataBaseIdent& ident, std::int32_t type, double value);
    template <class T>
    bool readScalar(const DataBaseIdent& ident, std::int32_t type, T& value, std::int32_t& error);
    template <class T>
    bool writeNumbers(const DataBaseIdent& ident, std::int32_t type, const std::vector<T>& values);
    template <class T>
    bool readNumbers(const DataBaseIdent& ident, std::int32_t type, std::vector<T>& values,
                     std::int32_t& error);

    std::int32_t m_nvElementCount = 0;
    std::uint8_t m_optionFlag = 0;
    std::unique_ptr<ZEBDiskFile> m_imageFile;
    ZEBMap<std::int32_t, DbTableItemSA*> m_items;
    ZEBMutex m_mutex{"StandAloneDataBase.m_mutex"};
    ZEBMutex m_fileMutex{"StandAloneDataBase.m_fileMutex"};
    const DataBaseTable* m_pDbTable;
    std::unique_ptr<Ram> m_ram;
    zeb::memory::IMemory* pNvRam;
    zeb::IModuleInfo* m_moduleInfo;
    std::vector<DbTableItemSA*> m_records; // in table order, owned
    bool m_reset = false;
    std::uint32_t m_importPauseMs = 5;
};
