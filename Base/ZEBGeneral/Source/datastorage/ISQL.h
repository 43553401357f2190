#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::datastorage {

// A prepared statement of the SQL library, opaque above the connection.
using SQLStmtHandle = void*;

// SQLite result codes the layer tests.
inline constexpr int kSqlOk = 0;
inline constexpr int kSqlCorrupt = 11;
inline constexpr int kSqlRow = 100;
inline constexpr int kSqlDone = 101;
inline constexpr int kSqlNullColumn = 5;

// One open database connection. SQL text is the caller's own: values from outside are
// bound as parameters, never spliced into the text (see SqlIdentifier.h for the names that
// must be spliced).
class ISQL {
public:
    virtual int execute(const char* sql) = 0;
    virtual bool beginTransaction() = 0;
    virtual bool commitTransaction() = 0;
    virtual bool rollbackTransaction() = 0;
    virtual std::int64_t lastInsertRowId() = 0;
    virtual std::string lastErrorMessage() = 0;
    // Throws a damaged database away (keeping it as "<path>.backup" with keepBackup) and
    // opens an empty one in its place.
    virtual void recreate(bool keepBackup) = 0;
    virtual int prepare(const std::string& sql, SQLStmtHandle& out) = 0;
    virtual int step(SQLStmtHandle handle) = 0;
    virtual int reset(SQLStmtHandle handle) = 0;
    virtual int finalize(SQLStmtHandle handle) = 0;
    virtual int bindNull(SQLStmtHandle handle, int index) = 0;
    virtual int bindInt(SQLStmtHandle handle, int index, std::int32_t value) = 0;
    virtual int bindInt64(SQLStmtHandle handle, int index, std::int64_t value) = 0;
    virtual int bindDouble(SQLStmtHandle handle, int index, double value) = 0;
    virtual int bindBlob(SQLStmtHandle handle, int index, const std::vector<unsigned char>& value) = 0;
    virtual int bindText(SQLStmtHandle handle, int index, const std::string& value) = 0;
    virtual std::int32_t columnInt(SQLStmtHandle handle, int column) = 0;
    virtual std::int64_t columnInt64(SQLStmtHandle handle, int column) = 0;
    virtual double columnDouble(SQLStmtHandle handle, int column) = 0;
    virtual std::string columnText(SQLStmtHandle handle, int column) = 0;
    virtual std::vector<unsigned char> columnBlob(SQLStmtHandle handle, int column) = 0;
    virtual int columnCount(SQLStmtHandle handle) = 0;
    virtual int columnBytes(SQLStmtHandle handle, int column) = 0;
    virtual int columnType(SQLStmtHandle handle, int column) = 0;
    virtual const char* columnName(SQLStmtHandle handle, int column) = 0;
    virtual ~ISQL() = default;
};

} // namespace zeb::datastorage
