#include "Base/ZEBBasic/Source/DataBaseIdent.h"

#include <array>

#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"
#include "Base/ZEBBasic/Source/SplitMix64.h"

namespace {

// A fixed table of well-mixed values for the byte-table hash.
constexpr std::array<std::uint32_t, 256> makeHashTable() {
    std::array<std::uint32_t, 256> table{};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (auto& entry : table) {
        entry = static_cast<std::uint32_t>(splitMix64Next(state));
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kHashTable = makeHashTable();

std::uint32_t hashBytes(std::uint32_t h, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        h = (h ^ kHashTable[(v >> (8 * i)) & 0xFF]) * 3;
    }
    return h;
}

} // namespace

DataBaseIdent::DataBaseIdent() {
    set(-1, kOwnUnit, 0);
}

DataBaseIdent::DataBaseIdent(std::int32_t itemId, std::int32_t unit, std::int32_t index,
                             zeb::IModuleInfo* moduleInfo, zeb::IDataBaseTableQuery* databaseTable)
    : m_moduleInfo(moduleInfo), m_databaseTable(databaseTable) {
    set(itemId, unit, index);
}

zeb::IModuleInfo& DataBaseIdent::moduleInfo() const {
    return m_moduleInfo != nullptr ? *m_moduleInfo : zeb::GlobalModuleInfo::instance().moduleInfo();
}

void DataBaseIdent::set(std::int32_t itemId, std::int32_t unit, std::int32_t index) {
    m_itemId = itemId;
    m_unit = unit;
    m_index = index;
    m_local = 0;
    zeb::IModuleInfo& info = moduleInfo();
    if (m_unit == kOwnUnit) {
        m_unit = info.ownDatabaseUnit();
    }
    if (info.isDatabaseClient()) {
        if (m_databaseTable == nullptr) {
            m_databaseTable = zeb::lookupDataBaseTable();
        }
        if (m_databaseTable != nullptr && m_databaseTable->servesLocally(*this)) {
            m_unit = 0;
            m_local = 1;
        }
    }
}

bool DataBaseIdent::operator<(const DataBaseIdent& other) const {
    if (m_itemId != other.m_itemId) {
        return m_itemId < other.m_itemId;
    }
    if (m_unit != other.m_unit) {
        return m_unit < other.m_unit;
    }
    return m_index < other.m_index;
}

bool DataBaseIdent::operator==(const DataBaseIdent& other) const {
    if (m_itemId != other.m_itemId || m_index != other.m_index) {
        return false;
    }
    return m_local != 0 || m_unit == other.m_unit;
}

std::uint32_t DataBaseIdent::hash() const {
    std::uint32_t h = 0;
    h = hashBytes(h, m_itemId);
    h = hashBytes(h, m_unit);
    h = hashBytes(h, m_index);
    return h;
}
