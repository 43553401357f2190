#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"
#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"

class ZEBFile;
class ZEBText;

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

    // Whether the own node serves the item itself: items of its own module kind's storage place
    // (1, 6, 7). Asked by DataBaseIdent on database-client nodes.
    bool servesLocally(const DataBaseIdent& ident) const override;

    // The process-wide table, created anew when none exists yet (same as instance()).
    static DataBaseTable& createInstance() { return instance(); }

    // Appends a copy; a row with id -1 is refused with an assertion. Duplicate ids are kept in
    // order; look-ups by id find the later row.
    bool add(const DataBaseTableItem& row);
    int size() const;
    // The row at a position in table order (position checked: assertion and an empty row).
    const DataBaseTableItem& row(int position) const;
    // False when no row has the name.
    bool findId(const char* name, std::int32_t& id) const;
    // The row of an id (the later of two rows with the same id); none for an unknown id.
    // Valid until the next add.
    const DataBaseTableItem* findRow(std::int32_t id) const;
    // The name of an item; an empty text for an unknown id. The index is not part of the name.
    std::string itemName(std::int32_t id, std::int32_t index) const;
    // The limits of an item: false and an assertion for an unknown id.
    bool getMinimum(const DataBaseIdent& ident, double& out) const;
    bool getMaximum(const DataBaseIdent& ident, double& out) const;

    // The text dump (DbTable.txt): a header line of the column names, then one line per row in
    // table order. Defaults of secret items are masked.
    bool writeText(ZEBText& text) const;
    // The binary dump (DbTable.bin; layout beside the writer). Without defaults the rows
    // carry no default values; secret items never carry theirs.
    bool writeBinary(ZEBFile& file, bool withDefaults) const;

    // A 32-bit sum over every row's type, memory class, storage place, id, element count,
    // default values and text characters: a changed layout gives another sum.
    std::uint32_t layoutChecksum() const;

    DataBaseTable(const DataBaseTable&) = delete;
    DataBaseTable& operator=(const DataBaseTable&) = delete;

private:
    mutable std::mutex m_mutex;
    std::vector<DataBaseTableItem> m_rows;
    std::unordered_map<std::int32_t, std::size_t> m_byId;
};

// The process-wide table, created on first use under the singleton lock.
DataBaseTable& ensureDataBaseTable();

// Secrets held as items (passwords, keys): their values and defaults are never printed by
// dumps nor written to text exports. The framework's secret items are marked from the start;
// a node marks its own before it dumps or exports.
void markSecretDataBaseItem(std::int32_t id);
bool isSecretDataBaseItem(std::int32_t id);
