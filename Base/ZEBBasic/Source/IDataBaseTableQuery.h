#pragma once

class DataBaseIdent;

namespace zeb {

// What a DataBaseIdent asks of the node's database table: whether the own node serves an
// item itself. The table lives above this library and installs its lookup at start-up.
class IDataBaseTableQuery {
public:
    virtual bool servesLocally(const DataBaseIdent& ident) const = 0;

protected:
    ~IDataBaseTableQuery() = default;
};

// Finds the node's database table on first need; none installed means no table.
using DataBaseTableLookup = IDataBaseTableQuery* (*)();
void setDataBaseTableLookup(DataBaseTableLookup lookup);
IDataBaseTableQuery* lookupDataBaseTable();

} // namespace zeb
