#pragma once

#include <cstdint>

namespace zeb {
class IModuleInfo;
class IDataBaseTableQuery;
} // namespace zeb

// The address of a database item: item id, the hardware unit that serves it and the element
// index. A unit of -3 given at construction means the own unit. On a database-client node an
// item that the own node serves itself is marked local with unit 0.
class DataBaseIdent {
public:
    static constexpr std::int32_t kOwnUnit = -3;

    // Item -1 on the own unit: no item.
    DataBaseIdent();
    // moduleInfo: the module information to ask (the installed one when none); databaseTable:
    // the node's table (looked up on first need when none).
    DataBaseIdent(std::int32_t itemId, std::int32_t unit, std::int32_t index,
                  zeb::IModuleInfo* moduleInfo = nullptr, zeb::IDataBaseTableQuery* databaseTable = nullptr);

    void set(std::int32_t itemId, std::int32_t unit, std::int32_t index);
    void setIndex(std::int32_t index) { m_index = index; }

    std::int32_t itemId() const { return m_itemId; }
    std::int32_t unit() const { return m_unit; }
    std::int32_t index() const { return m_index; }
    bool isLocal() const { return m_local != 0; }

    // By item id, unit, index.
    bool operator<(const DataBaseIdent& other) const;
    // Item ids and indexes equal, and units too unless this identifier is local (so the
    // comparison is not symmetric).
    bool operator==(const DataBaseIdent& other) const;
    bool operator!=(const DataBaseIdent& other) const { return !(*this == other); }
    std::uint32_t hash() const;

private:
    zeb::IModuleInfo& moduleInfo() const;

    std::int32_t m_itemId = -1;
    std::int32_t m_unit = kOwnUnit;
    std::int32_t m_index = 0;
    std::uint8_t m_local = 0;
    zeb::IModuleInfo* m_moduleInfo = nullptr;
    zeb::IDataBaseTableQuery* m_databaseTable = nullptr;
};
