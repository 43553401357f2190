#include "Base/ZEBGeneral/Source/IZEBDataBase.h"

#include <cmath>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IModuleInfo.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/ZEBDataBase.h"

namespace {
// configFlags bit: the item exists only on an application node, for its own unit, with
// unrestricted access.
constexpr std::int32_t kOnlyOnApplication = 2;
} // namespace

IZEBDataBase::IZEBDataBase() : IZEBDataBase(nullptr) {}

IZEBDataBase::IZEBDataBase(ZEBDataBase* database, const DataBaseTable* table, zeb::IModuleInfo* moduleInfo)
    : m_database(database != nullptr ? database : GlobalDataBaseFactory::instance().dataBase()),
      m_table(table != nullptr ? table : &DataBaseTable::instance()),
      m_moduleInfo(moduleInfo != nullptr ? moduleInfo : &zeb::GlobalModuleInfo::instance().moduleInfo()) {}

std::uint32_t IZEBDataBase::accessBits(std::int32_t nodeKind) {
    switch (nodeKind) {
    case 0:
        return 0x3u;
    case 1:
        return 0x30u;
    case 6:
        return 0x300u;
    case 7:
        return 0x3000u;
    default:
        return 0;
    }
}

const DataBaseTableItem* IZEBDataBase::check(const DataBaseIdent& ident, std::int32_t expectedType,
                                             bool wholeItem) const {
    const std::int32_t id = ident.itemId();
    const DataBaseTableItem* row = m_table->findRow(id);
    if (row == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d not exist", id);
        return nullptr;
    }
    if (expectedType != -1 && row->type != expectedType) {
        ZEB_ASSERT_FORMAT("Db id %d wrong type", id);
        return nullptr;
    }
    const std::int32_t kind = m_moduleInfo->nodeKind();
    const bool ownKindItem = row->storagePlace != 0 && row->storagePlace == kind;
    const bool applicationOnly = row->storagePlace == 0 && (row->configFlags & kOnlyOnApplication) != 0;
    const std::uint32_t bits = accessBits(kind);
    if (!ownKindItem && !(applicationOnly && kind == 0) && bits != 0 &&
        (row->accessControl & (bits & (bits << 1))) == 0) {
        ZEB_ASSERT_FORMAT("Db id %d access error", id);
        return nullptr;
    }
    // Unit 0 names the item of a local (served-here) ident; the own unit names the own copy.
    const bool unitThere = ident.isLocal() || ident.unit() == 0 || ident.unit() == DataBaseIdent::kOwnUnit ||
                           ident.unit() == m_database->ownerUnit(ident);
    const bool indexThere =
        wholeItem ||
        (row->isText() ? ident.index() == 0 : ident.index() >= 0 && ident.index() < row->numberOfItems);
    if (!unitThere || !indexThere) {
        ZEB_ASSERT_FORMAT("Db id %d item error", id);
        return nullptr;
    }
    return row;
}

DataBaseIdent IZEBDataBase::ownIdent(std::int32_t itemId, std::int32_t index) const {
    return DataBaseIdent(itemId, DataBaseIdent::kOwnUnit, index, m_moduleInfo);
}

template <class T> T IZEBDataBase::readScalar(const DataBaseIdent& ident, std::int32_t type, bool& ok) const {
    T value{};
    ok = false;
    if (check(ident, type, false) == nullptr) {
        return T{};
    }
    std::int32_t error = 0;
    ok = m_database->read(ident, value, error);
    return ok ? value : T{};
}

template <class T>
bool IZEBDataBase::writeScalar(const DataBaseIdent& ident, std::int32_t type, T value) const {
    if (check(ident, type, false) == nullptr) {
        return false;
    }
    return m_database->write(ident, value);
}

template <class T>
bool IZEBDataBase::readVector(const DataBaseIdent& ident, std::int32_t type, std::vector<T>& values) const {
    const DataBaseTableItem* row = check(ident, type, true);
    if (row == nullptr) {
        values.clear();
        return false;
    }
    values.assign(static_cast<std::size_t>(row->numberOfItems), T{});
    std::int32_t error = 0;
    if (!m_database->readVector(ident, values, error)) {
        values.clear();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Reads

std::int32_t IZEBDataBase::getLong(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<std::int32_t>(ident, DBT_LONG, ok);
}
std::int32_t IZEBDataBase::getLong(const DataBaseIdent& ident) const {
    bool ok = false;
    return getLong(ident, ok);
}
std::int32_t IZEBDataBase::getLong(std::int32_t itemId, std::int32_t index, bool& ok) const {
    return getLong(ownIdent(itemId, index), ok);
}
double IZEBDataBase::getFloat(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<float>(ident, DBT_FLOAT, ok);
}
double IZEBDataBase::getFloat(const DataBaseIdent& ident) const {
    bool ok = false;
    return getFloat(ident, ok);
}
bool IZEBDataBase::getBool(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<bool>(ident, DBT_BOOL, ok);
}
bool IZEBDataBase::getBool(const DataBaseIdent& ident) const {
    bool ok = false;
    return getBool(ident, ok);
}
std::uint16_t IZEBDataBase::getWord(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<std::uint16_t>(ident, DBT_WORD, ok);
}
std::uint16_t IZEBDataBase::getWord(const DataBaseIdent& ident) const {
    bool ok = false;
    return getWord(ident, ok);
}
std::uint32_t IZEBDataBase::getDWord(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<std::uint32_t>(ident, DBT_DWORD, ok);
}
std::uint32_t IZEBDataBase::getDWord(const DataBaseIdent& ident) const {
    bool ok = false;
    return getDWord(ident, ok);
}
std::uint32_t IZEBDataBase::getDWord(std::int32_t itemId, std::int32_t index, bool& ok) const {
    return getDWord(ownIdent(itemId, index), ok);
}
double IZEBDataBase::getDouble(const DataBaseIdent& ident, bool& ok) const {
    return readScalar<double>(ident, DBT_DOUBLE, ok);
}
double IZEBDataBase::getDouble(const DataBaseIdent& ident) const {
    bool ok = false;
    return getDouble(ident, ok);
}

bool IZEBDataBase::getString(const DataBaseIdent& ident, bool& ok, ZEBString& text) const {
    text = ZEBString();
    ok = false;
    if (check(ident, DBT_STRING, false) == nullptr) {
        return false;
    }
    std::int32_t error = 0;
    ok = m_database->read(ident, text, error);
    if (!ok) {
        text = ZEBString();
    }
    return ok;
}

bool IZEBDataBase::getWideString(const DataBaseIdent& ident, bool& ok, ZEBStringUC& text) const {
    text = ZEBStringUC();
    ok = false;
    if (check(ident, DBT_WSTRING, false) == nullptr) {
        return false;
    }
    std::int32_t error = 0;
    ok = m_database->read(ident, text, error);
    if (!ok) {
        text = ZEBStringUC();
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Writes

bool IZEBDataBase::setLong(const DataBaseIdent& ident, std::int32_t value) const {
    return writeScalar<std::int32_t>(ident, DBT_LONG, value);
}
bool IZEBDataBase::setLong(std::int32_t itemId, std::int32_t index, std::int32_t value) const {
    return setLong(ownIdent(itemId, index), value);
}
bool IZEBDataBase::setFloat(const DataBaseIdent& ident, double value) const {
    return writeScalar<float>(ident, DBT_FLOAT, static_cast<float>(value));
}
bool IZEBDataBase::setBool(const DataBaseIdent& ident, bool value) const {
    return writeScalar<bool>(ident, DBT_BOOL, value);
}
bool IZEBDataBase::setWord(const DataBaseIdent& ident, std::uint32_t value) const {
    return writeScalar<std::uint16_t>(ident, DBT_WORD, static_cast<std::uint16_t>(value & 0xFFFFu));
}
bool IZEBDataBase::setDWord(const DataBaseIdent& ident, std::uint32_t value) const {
    return writeScalar<std::uint32_t>(ident, DBT_DWORD, value);
}
bool IZEBDataBase::setDWord(std::int32_t itemId, std::int32_t index, std::uint32_t value) const {
    return setDWord(ownIdent(itemId, index), value);
}
bool IZEBDataBase::setDouble(const DataBaseIdent& ident, double value) const {
    return writeScalar<double>(ident, DBT_DOUBLE, value);
}
bool IZEBDataBase::setString(const DataBaseIdent& ident, const ZEBString& text) const {
    if (check(ident, DBT_STRING, false) == nullptr) {
        return false;
    }
    return m_database->write(ident, text);
}
bool IZEBDataBase::setWideString(const DataBaseIdent& ident, const ZEBStringUC& text) const {
    if (check(ident, DBT_WSTRING, false) == nullptr) {
        return false;
    }
    return m_database->write(ident, text);
}

bool IZEBDataBase::setNumber(const DataBaseIdent& ident, double value) const {
    const DataBaseTableItem* row = check(ident, -1, false);
    if (row == nullptr) {
        return false;
    }
    if (std::isnan(value)) {
        value = 0;
    }
    // Clamp first so the conversion to the item's type cannot overflow.
    if (row->minValue <= row->maxValue) {
        value = value < row->minValue ? row->minValue : value > row->maxValue ? row->maxValue : value;
    }
    switch (row->type) {
    case DBT_LONG:
        return m_database->write(ident, static_cast<std::int32_t>(std::lround(value)));
    case DBT_FLOAT:
        return m_database->write(ident, static_cast<float>(value));
    case DBT_BOOL:
        return m_database->write(ident, value != 0);
    case DBT_WORD:
        return m_database->write(ident, static_cast<std::uint16_t>(std::lround(value < 0 ? 0 : value)));
    case DBT_DWORD:
        return m_database->write(ident, static_cast<std::uint32_t>(std::llround(value < 0 ? 0 : value)));
    case DBT_DOUBLE:
        return m_database->write(ident, value);
    default:
        ZEB_ASSERT_FORMAT("Db id %d wrong type", ident.itemId());
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Vectors

bool IZEBDataBase::getLongVector(const DataBaseIdent& ident, std::vector<std::int32_t>& values) const {
    return readVector(ident, DBT_LONG, values);
}
bool IZEBDataBase::setLongVector(const DataBaseIdent& ident, const std::vector<std::int32_t>& values) const {
    return check(ident, DBT_LONG, true) != nullptr && m_database->writeVector(ident, values, true);
}
bool IZEBDataBase::getDWordVector(const DataBaseIdent& ident, std::vector<std::uint32_t>& values) const {
    return readVector(ident, DBT_DWORD, values);
}
bool IZEBDataBase::setDWordVector(const DataBaseIdent& ident,
                                  const std::vector<std::uint32_t>& values) const {
    return check(ident, DBT_DWORD, true) != nullptr && m_database->writeVector(ident, values, true);
}
bool IZEBDataBase::getFloatVector(const DataBaseIdent& ident, std::vector<float>& values) const {
    return readVector(ident, DBT_FLOAT, values);
}
bool IZEBDataBase::setFloatVector(const DataBaseIdent& ident, const std::vector<float>& values) const {
    return check(ident, DBT_FLOAT, true) != nullptr && m_database->writeVector(ident, values, true);
}
bool IZEBDataBase::getDoubleVector(const DataBaseIdent& ident, std::vector<double>& values) const {
    return readVector(ident, DBT_DOUBLE, values);
}
bool IZEBDataBase::setDoubleVector(const DataBaseIdent& ident, const std::vector<double>& values) const {
    return check(ident, DBT_DOUBLE, true) != nullptr && m_database->writeVector(ident, values, true);
}
bool IZEBDataBase::getBoolVector(const DataBaseIdent& ident, std::vector<bool>& values) const {
    return readVector(ident, DBT_BOOL, values);
}
bool IZEBDataBase::setBoolVector(const DataBaseIdent& ident, const std::vector<bool>& values) const {
    return check(ident, DBT_BOOL, true) != nullptr && m_database->writeVector(ident, values);
}
bool IZEBDataBase::getWordVector(const DataBaseIdent& ident, std::vector<std::uint16_t>& values) const {
    return readVector(ident, DBT_WORD, values);
}
bool IZEBDataBase::setWordVector(const DataBaseIdent& ident, const std::vector<std::uint16_t>& values) const {
    return check(ident, DBT_WORD, true) != nullptr && m_database->writeVector(ident, values, true);
}

// ---------------------------------------------------------------------------------------
// Description and subscriptions

std::int32_t IZEBDataBase::getType(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    return row != nullptr ? row->type : -1;
}

std::int32_t IZEBDataBase::getNumberOfItems(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    return row != nullptr ? row->numberOfItems : 0;
}

bool IZEBDataBase::isValidIndex(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    if (row == nullptr) {
        return false;
    }
    return row->isText() ? ident.index() == 0 : ident.index() >= 0 && ident.index() < row->numberOfItems;
}

std::int32_t IZEBDataBase::getStoragePlace(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    if (row == nullptr) {
        ZEB_ASSERT_FORMAT("Db id %d not exist", ident.itemId());
        return -1;
    }
    return row->storagePlace;
}

bool IZEBDataBase::hasAccessFlag(const DataBaseIdent& ident) const {
    const DataBaseTableItem* row = m_table->findRow(ident.itemId());
    if (row == nullptr) {
        return false;
    }
    const std::uint32_t bits = accessBits(m_moduleInfo->nodeKind());
    return bits == 0 || (row->accessControl & bits) != 0;
}

bool IZEBDataBase::addStatusReceiver(const ProcessIdent& receiver) const {
    auto* source = dynamic_cast<IDbStatusSource*>(m_database);
    if (source == nullptr) {
        return false;
    }
    source->addStatusReceiver(receiver);
    return true;
}

bool IZEBDataBase::subscribe(const DataBaseIdent& ident, const ProcessIdent& subscriber, bool everyWrite,
                             bool sendNow) const {
    if (check(ident, -1, false) == nullptr) {
        return false;
    }
    return m_database->subscribe(subscriber, ident, everyWrite, sendNow);
}

bool IZEBDataBase::unsubscribe(const DataBaseIdent& ident, const ProcessIdent& subscriber,
                               std::int32_t flag) const {
    if (check(ident, -1, false) == nullptr) {
        return false;
    }
    return m_database->unsubscribe(subscriber, ident, flag);
}

// ---------------------------------------------------------------------------------------
// Process-wide helpers

ZEBDataBase& globalDataBase() {
    return *GlobalDataBaseFactory::instance().dataBase();
}

bool readBoolItem(const DataBaseIdent& ident, bool& value) {
    bool ok = false;
    value = IZEBDataBase().getBool(ident, ok);
    return ok;
}

bool readLongItem(const DataBaseIdent& ident, std::int32_t& value) {
    bool ok = false;
    value = IZEBDataBase().getLong(ident, ok);
    return ok;
}

bool writeItem(const DataBaseIdent& ident, double value) {
    return IZEBDataBase().setNumber(ident, value);
}

bool subscribeItem(const DataBaseIdent& ident, const ProcessIdent& subscriber) {
    return IZEBDataBase().subscribe(ident, subscriber, false, true);
}
