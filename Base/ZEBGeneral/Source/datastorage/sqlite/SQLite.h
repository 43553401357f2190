#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/datastorage/ISQL.h"

struct sqlite3;

namespace zeb::hw {
class IOsShell;
}

namespace zeb::datastorage::sqlite {

// One SQLite connection. Paths are the framework's (backslashes allowed); ":memory:" opens
// an in-memory database. The open arguments are kept so that recreate opens the same way.
class SQLite : public ISQL {
public:
    // Opens at once; a failed open asserts and leaves the object in use with whatever the
    // library gave back. osShell: where the temporary folder's data disk is looked up (none:
    // the process-wide shell).
    SQLite(const ZEBString& path, bool exclusive, int openMode, bool foreignKeys,
           zeb::hw::IOsShell* osShell = nullptr);
    ~SQLite() override;
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    int execute(const char* sql) override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    std::int64_t lastInsertRowId() override;
    std::string lastErrorMessage() override;
    void recreate(bool keepBackup) override;
    int prepare(const std::string& sql, SQLStmtHandle& out) override;
    int step(SQLStmtHandle handle) override;
    int reset(SQLStmtHandle handle) override;
    int finalize(SQLStmtHandle handle) override;
    int bindNull(SQLStmtHandle handle, int index) override;
    int bindInt(SQLStmtHandle handle, int index, std::int32_t value) override;
    int bindInt64(SQLStmtHandle handle, int index, std::int64_t value) override;
    int bindDouble(SQLStmtHandle handle, int index, double value) override;
    int bindBlob(SQLStmtHandle handle, int index, const std::vector<unsigned char>& value) override;
    int bindText(SQLStmtHandle handle, int index, const std::string& value) override;
    std::int32_t columnInt(SQLStmtHandle handle, int column) override;
    std::int64_t columnInt64(SQLStmtHandle handle, int column) override;
    double columnDouble(SQLStmtHandle handle, int column) override;
    std::string columnText(SQLStmtHandle handle, int column) override;
    std::vector<unsigned char> columnBlob(SQLStmtHandle handle, int column) override;
    int columnCount(SQLStmtHandle handle) override;
    int columnBytes(SQLStmtHandle handle, int column) override;
    int columnType(SQLStmtHandle handle, int column) override;
    const char* columnName(SQLStmtHandle handle, int column) override;

    virtual bool open(const ZEBString& path, bool exclusive, int openMode, bool foreignKeys);

    const ZEBString& path() const { return m_path; }
    bool isOpen() const { return m_connection != nullptr; }

    static constexpr const char* kMemoryPath = ":memory:";

private:
    int runPragma(const char* pragma);
    void close();

    ::sqlite3* m_connection = nullptr;
    ZEBString m_path;
    bool m_exclusive = false;
    std::int32_t m_openMode = 0;
    bool m_foreignKeys = false;
    zeb::hw::IOsShell* m_osShell;
};

// Sets up the library's temporary folder once per process: "SQLITE-TEMPORARY" on the data
// disk, emptied at set-up. Without a data disk the library keeps its default.
void setUpSqliteTemporaryFolder(zeb::hw::IOsShell* osShell);
// Test support: the next set-up runs again.
void resetSqliteTemporaryFolderForTest();

} // namespace zeb::datastorage::sqlite
