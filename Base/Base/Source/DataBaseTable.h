#pragma once

#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"

// The node's table of database items. For now it holds no rows, so the own node serves no
// item of another unit itself; the item rows, limits and checksums come with the database.
class DataBaseTable : public zeb::IDataBaseTableQuery {
public:
    // Created on first use under the singleton lock and never destroyed.
    static DataBaseTable& instance();
    // The lookup that node start-up hands to zeb::setDataBaseTableLookup.
    static zeb::IDataBaseTableQuery* lookup();

    bool servesLocally(const DataBaseIdent& ident) const override;

    DataBaseTable(const DataBaseTable&) = delete;
    DataBaseTable& operator=(const DataBaseTable&) = delete;

private:
    DataBaseTable() = default;
};
