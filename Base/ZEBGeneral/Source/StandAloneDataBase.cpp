#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"

#include <mutex>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IModuleInfo.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/DbItem.h"
#include "Base/ZEBGeneral/Source/ZEBDataBaseImage.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"

std::atomic<int> StandAloneDataBase::m_instanceCounter{0};

namespace {
using Guard = std::lock_guard<ZEBMutex>;
} // namespace

StandAloneDataBase::StandAloneDataBase(const DataBaseTable* table, zeb::memory::IMemory* nvRamProxy,
                                       zeb::IModuleInfo* moduleInfo)
    : m_pDbTable(table), m_ram(new Ram()), pNvRam(nvRamProxy),
      m_moduleInfo(moduleInfo != nullptr ? moduleInfo : &zeb::GlobalModuleInfo::instance().moduleInfo()) {
    const int count = ++m_instanceCounter;
    if (count > 1) {
        // The refused instance is not counted: its destructor never runs.
        --m_instanceCounter;
        throw zeb::assert::AssertLessEqualFailure<int>(__FILE__, __LINE__,
                                                       "StandAloneDataBase::m_instanceCounter", count, 1);
    }
    std::string fileName = m_moduleInfo->moduleName(m_moduleInfo->ownModuleNumber());
    fileName += ".dbl";
    m_imageFile = std::make_unique<ZEBDiskFile>(
        ZEBFileInfo(FT_DISK, DP_MAIN, ZEBString(fileName.c_str()), FF_ST, true));
    ZEB_ASSERT(m_pDbTable != nullptr);
    ZEB_ASSERT(pNvRam != nullptr);
    if (m_pDbTable == nullptr || pNvRam == nullptr) {
        return;
    }

    // The layout item: element 0 of the first NV-RAM item holds the checksum of the table
    // layout the NV-RAM contents were written with.
    const std::uint32_t checksum = m_pDbTable->layoutChecksum();
    const int layoutHandle = pNvRam->allocate(4, 1, nullptr);
    std::uint32_t stored = 0;
    if (layoutHandle < 0 || !pNvRam->readElement(layoutHandle, &stored, 0) || stored != checksum) {
        m_reset = true;
        pNvRam->clear();
    }

    const int rows = m_pDbTable->size();
    m_items.reserve(rows);
    const std::int32_t ownUnit = m_moduleInfo->ownDatabaseUnit();
    for (int i = 0; i < rows; ++i) {
        const DataBaseTableItem& row = m_pDbTable->row(i);
        if (row.id == -1) {
            ZEB_ASSERT_VALUE(i);
            break;
        }
        auto* record = new DbTableItemSA();
        m_records.push_back(record);
        DbTableItemSA* previous = nullptr;
        if (m_items.find(row.id, previous)) {
            // The later row of an id wins the look-up.
            m_items.remove(row.id);
        }
        m_items.insert(row.id, record);
        record->numberOfItems = row.numberOfItems;
        record->type = row.type;
        if (row.memType == 0) {
            m_nvElementCount += record->numberOfItems;
        }
        zeb::memory::IMemory* memory =
            row.memType == 0 || row.memType == 2 ? pNvRam : static_cast<zeb::memory::IMemory*>(m_ram.get());
        record->item = new DbItem(row, ownUnit, m_reset, true, true, memory);
    }
    if (m_reset && layoutHandle >= 0) {
        pNvRam->writeElement(layoutHandle, &checksum, 0);
    }
}

StandAloneDataBase::~StandAloneDataBase() {
    for (DbTableItemSA* record : m_records) {
        delete record->item;
        delete record;
    }
    --m_instanceCounter;
}

DbTableItemSA* StandAloneDataBase::find(std::int32_t id) {
    DbTableItemSA* record = nullptr;
    return m_items.find(id, record) ? record : nullptr;
}

bool StandAloneDataBase::getItemAccess(DbItemAccess& access, std::int32_t id, std::int32_t,
                                       std::int32_t type) {
    DbTableItemSA* record = find(id);
    if (record == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d does not exist", id);
        return false;
    }
    if (record->type != type) {
        ZEB_ASSERT_FORMAT("Db id %d wrong type", id);
        return false;
    }
    if (record->item == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d item error", id);
        return false;
    }
    access.numberOfItems = record->numberOfItems;
    access.item = record->item;
    access.reserved = 0;
    access.mutex = &m_mutex;
    return true;
}

// ---------------------------------------------------------------------------------------
// Checks

namespace {
// The checks every access makes, in their order: the item exists, the access fits its shape
// (index or element count, as `shape` decides), the type matches, the item has its storage.
template <class Shape>
std::int32_t checkRecord(std::int32_t id, const DbTableItemSA* record, std::int32_t expectedType,
                         Shape shape) {
    if (record == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d does not exist", id);
        return DBE_UNKNOWN_ID;
    }
    const std::int32_t fits = shape(*record);
    if (fits != DBE_OK) {
        return fits;
    }
    if (record->type != expectedType) {
        ZEB_ASSERT_FORMAT("Db id %d wrong type %d", id, expectedType);
        return DBE_WRONG_TYPE;
    }
    if (record->item == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d item error", id);
        return DBE_UNKNOWN_ID;
    }
    return DBE_OK;
}
} // namespace

std::int32_t StandAloneDataBase::checkScalar(const DataBaseIdent& ident, std::int32_t expectedType,
                                             DbTableItemSA*& record) {
    const std::int32_t id = ident.itemId();
    record = find(id);
    return checkRecord(id, record, expectedType, [&](const DbTableItemSA& found) {
        const bool text = found.type == DBT_STRING || found.type == DBT_WSTRING;
        if ((text && ident.index() != 0) || ident.index() < 0 || ident.index() >= found.numberOfItems) {
            ZEB_ASSERT_FORMAT("Db id %d index %d", id, ident.index());
            return DBE_BAD_INDEX;
        }
        return DBE_OK;
    });
}

std::int32_t StandAloneDataBase::checkVector(const DataBaseIdent& ident, std::int32_t expectedType,
                                             std::size_t length, DbTableItemSA*& record) {
    const std::int32_t id = ident.itemId();
    record = find(id);
    return checkRecord(id, record, expectedType, [&](const DbTableItemSA& found) {
        if (static_cast<std::int64_t>(length) != found.numberOfItems) {
            ZEB_ASSERT_FORMAT("Db id %d count %d", id, static_cast<int>(length));
            return DBE_WRONG_COUNT;
        }
        return DBE_OK;
    });
}

std::int32_t StandAloneDataBase::checkText(const DataBaseIdent& ident, std::int32_t expectedType,
                                           DbTableItemSA*& record) {
    const std::int32_t id = ident.itemId();
    record = find(id);
    return checkRecord(id, record, expectedType, [](const DbTableItemSA&) { return DBE_OK; });
}

// ---------------------------------------------------------------------------------------
// Scalars

bool StandAloneDataBase::writeScalar(const DataBaseIdent& ident, std::int32_t type, double value) {
    DbTableItemSA* record = nullptr;
    if (checkScalar(ident, type, record) != DBE_OK) {
        return false;
    }
    Guard lock(m_mutex);
    return record->item->writeNumber(ident.index(), value, 0);
}

template <class T>
bool StandAloneDataBase::readScalar(const DataBaseIdent& ident, std::int32_t type, T& value,
                                    std::int32_t& error) {
    DbTableItemSA* record = nullptr;
    error = checkScalar(ident, type, record);
    if (error != DBE_OK) {
        return false;
    }
    DbValue element;
    bool ok = false;
    {
        Guard lock(m_mutex);
        ok = record->item->readElement(ident.index(), element);
    }
    if (ok) {
        if constexpr (std::is_same_v<T, bool>) {
            value = element.get<std::int32_t>() != 0;
        } else if constexpr (std::is_same_v<T, std::uint16_t>) {
            value = static_cast<std::uint16_t>(element.get<std::uint32_t>());
        } else {
            value = element.get<T>();
        }
    }
    return ok;
}

bool StandAloneDataBase::write(const DataBaseIdent& ident, float value) {
    return writeScalar(ident, DBT_FLOAT, value);
}
bool StandAloneDataBase::write(const DataBaseIdent& ident, std::uint32_t value) {
    return writeScalar(ident, DBT_DWORD, value);
}
bool StandAloneDataBase::write(const DataBaseIdent& ident, std::uint16_t value) {
    return writeScalar(ident, DBT_WORD, value);
}
bool StandAloneDataBase::write(const DataBaseIdent& ident, double value) {
    return writeScalar(ident, DBT_DOUBLE, value);
}
bool StandAloneDataBase::write(const DataBaseIdent& ident, std::int32_t value) {
    return writeScalar(ident, DBT_LONG, value);
}
bool StandAloneDataBase::write(const DataBaseIdent& ident, bool value) {
    return writeScalar(ident, DBT_BOOL, value ? 1 : 0);
}

bool StandAloneDataBase::read(const DataBaseIdent& ident, std::uint32_t& value, std::int32_t& error) {
    return readScalar(ident, DBT_DWORD, value, error);
}
bool StandAloneDataBase::read(const DataBaseIdent& ident, float& value, std::int32_t& error) {
    return readScalar(ident, DBT_FLOAT, value, error);
}
bool StandAloneDataBase::read(const DataBaseIdent& ident, std::uint16_t& value, std::int32_t& error) {
    return readScalar(ident, DBT_WORD, value, error);
}
bool StandAloneDataBase::read(const DataBaseIdent& ident, double& value, std::int32_t& error) {
    return readScalar(ident, DBT_DOUBLE, value, error);
}
bool StandAloneDataBase::read(const DataBaseIdent& ident, std::int32_t& value, std::int32_t& error) {
    return readScalar(ident, DBT_LONG, value, error);
}
bool StandAloneDataBase::read(const DataBaseIdent& ident, bool& value, std::int32_t& error) {
    return readScalar(ident, DBT_BOOL, value, error);
}

// ---------------------------------------------------------------------------------------
// Texts

bool StandAloneDataBase::write(const DataBaseIdent& ident, const ZEBString& value) {
    DbTableItemSA* record = nullptr;
    if (checkText(ident, DBT_STRING, record) != DBE_OK) {
        return false;
    }
    Guard lock(m_mutex);
    return record->item->writeText(std::string(value.text(), static_cast<std::size_t>(value.length())));
}

bool StandAloneDataBase::write(const DataBaseIdent& ident, const ZEBStringUC& value) {
    DbTableItemSA* record = nullptr;
    if (checkText(ident, DBT_WSTRING, record) != DBE_OK) {
        return false;
    }
    Guard lock(m_mutex);
    return record->item->writeWideText(
        std::u16string(value.text(), static_cast<std::size_t>(value.length())));
}

// The narrow and wide text reads differ only in the item's type and the element kind.
template <class Text, class Chars, class ReadItem>
bool StandAloneDataBase::readTextItem(const DataBaseIdent& ident, std::int32_t type, Text& value,
                                      std::int32_t& error, ReadItem readItem) {
    DbTableItemSA* record = nullptr;
    error = checkText(ident, type, record);
    if (error != DBE_OK) {
        return false;
    }
    Chars text;
    bool ok = false;
    {
        Guard lock(m_mutex);
        ok = readItem(*record->item, text);
    }
    if (ok) {
        value = Text(text.c_str());
    }
    return ok;
}

bool StandAloneDataBase::read(const DataBaseIdent& ident, ZEBString& value, std::int32_t& error) {
    return readTextItem<ZEBString, std::string>(
        ident, DBT_STRING, value, error, [](auto& item, std::string& text) { return item.readText(text); });
}

bool StandAloneDataBase::read(const DataBaseIdent& ident, ZEBStringUC& value, std::int32_t& error) {
    return readTextItem<ZEBStringUC, std::u16string>(
        ident, DBT_WSTRING, value, error,
        [](auto& item, std::u16string& text) { return item.readWideText(text); });
}

// ---------------------------------------------------------------------------------------
// Vectors

template <class T>
bool StandAloneDataBase::writeNumbers(const DataBaseIdent& ident, std::int32_t type,
                                      const std::vector<T>& values) {
    DbTableItemSA* record = nullptr;
    if (checkVector(ident, type, values.size(), record) != DBE_OK) {
        return false;
    }
    Guard lock(m_mutex);
    bool ok = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ok = record->item->writeNumber(static_cast<std::int32_t>(i), static_cast<double>(values[i]), 0) && ok;
    }
    return ok;
}

template <class T>
bool StandAloneDataBase::readNumbers(const DataBaseIdent& ident, std::int32_t type, std::vector<T>& values,
                                     std::int32_t& error) {
    DbTableItemSA* record = nullptr;
    error = checkVector(ident, type, values.size(), record);
    if (error != DBE_OK) {
        return false;
    }
    Guard lock(m_mutex);
    for (std::size_t i = 0; i < values.size(); ++i) {
        DbValue element;
        if (!record->item->readElement(static_cast<std::int32_t>(i), element)) {
            return false;
        }
        if constexpr (std::is_same_v<T, bool>) {
            values[i] = element.get<std::int32_t>() != 0;
        } else if constexpr (std::is_same_v<T, std::uint16_t>) {
            values[i] = static_cast<std::uint16_t>(element.get<std::uint32_t>());
        } else {
            values[i] = element.get<T>();
        }
    }
    return true;
}

// The items always clamp to their limits, so the clamp flag changes nothing here.
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<std::uint32_t>& values,
                                     bool) {
    return writeNumbers(ident, DBT_DWORD, values);
}
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<double>& values, bool) {
    return writeNumbers(ident, DBT_DOUBLE, values);
}
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values,
                                     bool) {
    return writeNumbers(ident, DBT_LONG, values);
}
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<float>& values, bool) {
    return writeNumbers(ident, DBT_FLOAT, values);
}
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<bool>& values) {
    std::vector<std::int32_t> numbers(values.begin(), values.end());
    return writeNumbers(ident, DBT_BOOL, numbers);
}
bool StandAloneDataBase::writeVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values,
                                     bool) {
    return writeNumbers(ident, DBT_WORD, values);
}

bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<double>& values,
                                    std::int32_t& error) {
    return readNumbers(ident, DBT_DOUBLE, values, error);
}
bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values,
                                    std::int32_t& error) {
    return readNumbers(ident, DBT_DWORD, values, error);
}
bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values,
                                    std::int32_t& error) {
    return readNumbers(ident, DBT_LONG, values, error);
}
bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<float>& values,
                                    std::int32_t& error) {
    return readNumbers(ident, DBT_FLOAT, values, error);
}
bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<bool>& values,
                                    std::int32_t& error) {
    std::vector<std::int32_t> numbers(values.size());
    if (!readNumbers(ident, DBT_BOOL, numbers, error)) {
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = numbers[i] != 0;
    }
    return true;
}
bool StandAloneDataBase::readVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values,
                                    std::int32_t& error) {
    return readNumbers(ident, DBT_WORD, values, error);
}

// ---------------------------------------------------------------------------------------
// Subscriptions and descriptions

bool StandAloneDataBase::subscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident,
                                   bool everyWrite, bool sendNow) {
    DbTableItemSA* record = find(ident.itemId());
    if (record == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d does not exist", ident.itemId());
        return false;
    }
    Guard lock(m_mutex);
    DbTableItemSA* checked = nullptr;
    if (checkScalar(ident, record->type, checked) != DBE_OK) {
        return false;
    }
    if (record->type == -1) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return false;
    }
    return record->item->addSubscriber(subscriber, ident.index(), everyWrite, sendNow);
}

bool StandAloneDataBase::unsubscribe(const ProcessIdent& subscriber, const DataBaseIdent& ident,
                                     std::int32_t flag) {
    DbTableItemSA* record = find(ident.itemId());
    if (record == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d does not exist", ident.itemId());
        return false;
    }
    Guard lock(m_mutex);
    DbTableItemSA* checked = nullptr;
    if (checkScalar(ident, record->type, checked) != DBE_OK) {
        return false;
    }
    return record->item->removeSubscriber(subscriber, ident.index(), flag);
}

bool StandAloneDataBase::isValidIndex(const DataBaseIdent& ident) {
    DbTableItemSA* record = find(ident.itemId());
    if (record == nullptr) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return false;
    }
    if (record->type == DBT_STRING || record->type == DBT_WSTRING) {
        return ident.index() == 0;
    }
    return ident.index() >= 0 && ident.index() < record->numberOfItems;
}

std::int32_t StandAloneDataBase::numberOfItems(const DataBaseIdent& ident) {
    DbTableItemSA* record = find(ident.itemId());
    if (record == nullptr) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return 0;
    }
    return record->numberOfItems;
}

std::int32_t StandAloneDataBase::type(const DataBaseIdent& ident) {
    DbTableItemSA* record = find(ident.itemId());
    if (record == nullptr) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return -1;
    }
    return record->type;
}

std::int32_t StandAloneDataBase::ownerUnit(const DataBaseIdent&) {
    return m_moduleInfo->ownDatabaseUnit();
}

std::uint32_t StandAloneDataBase::millisecondsSinceWrite(const DataBaseIdent& ident) {
    DbTableItemSA* record = nullptr;
    if (checkScalar(ident, DBT_FLOAT, record) != DBE_OK) {
        return 0;
    }
    Guard lock(m_mutex);
    return record->item->millisecondsSinceWrite(ident.index());
}

// ---------------------------------------------------------------------------------------
// Image export and import

bool StandAloneDataBase::exportImage(ZEBDataBaseImage& image) {
    Guard fileLock(m_fileMutex);
    for (DbTableItemSA* record : m_records) {
        if (record->type == -1 || record->item == nullptr || !record->item->isPersistent()) {
            continue;
        }
        Guard lock(m_mutex);
        for (std::int32_t index = 0; index < record->numberOfItems; ++index) {
            DbValue value;
            if (record->item->readElement(index, value)) {
                image.put(DataBaseIdent(record->item->id(), 0, index, m_moduleInfo), value);
            }
        }
    }
    return true;
}

bool StandAloneDataBase::importImage(const ZEBDataBaseImage& image) {
    Guard fileLock(m_fileMutex);
    for (DbTableItemSA* record : m_records) {
        if (record->type == -1 || record->item == nullptr || !record->item->isPersistent()) {
            continue;
        }
        for (std::int32_t index = 0; index < record->numberOfItems; ++index) {
            DbValue value;
            if (!image.get(DataBaseIdent(record->item->id(), 0, index, m_moduleInfo), value)) {
                continue;
            }
            {
                Guard lock(m_mutex);
                record->item->writeElement(index, value, 1);
            }
            if (m_importPauseMs > 0) {
                oshSleep(m_importPauseMs);
            }
        }
    }
    return true;
}
