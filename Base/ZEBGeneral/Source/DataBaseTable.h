#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"
#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"

// The node's table of database items: the item definitions in the order they were added.
// The process-wide table is filled during start-up (before the database is built from it) and
// only read afterwards; other tables (tests, tools) may be made freely.
class DataBaseTable : public zeb::IDataBaseTableQuery {
public:
    DataBaseTable() = default;
    // Created on first use under the singleton lock and never destroyed.
    static DataBaseTable& instance();
    // The lookup that node start-up hands to zeb::setDataBaseTableLookup.
    static zeb::IDataBaseTableQuery* lookup();

    // Whether the own node serves an item of another unit itself: not for now; that comes with
    // the node's database.
    bool servesLocally(const DataBaseIdent& ident) const override;

    // Appends a copy; a row with id -1 is refused with an assertion.
    bool add(const DataBaseTableItem& row);
    int size() const;
    // The row at a position in table order (position checked: assertion and an empty row).
    const DataBaseTableItem& row(int position) const;
    // False when no row has the name.
    bool findId(const char* name, std::int32_t& id) const;
    // A 32-bit sum over every row's type, memory class, storage place, id, element count,
    // default values and text characters: a changed layout gives another sum.
    std::uint32_t layoutChecksum() const;

    DataBaseTable(const DataBaseTable&) = delete;
    DataBaseTable& operator=(const DataBaseTable&) = delete;

private:
    mutable std::mutex m_mutex;
    std::vector<DataBaseTableItem> m_rows;
};
