#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLite.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "Base/Hw/Posix/file_shell_posix.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/FileShell.h"
#include "Base/ZEBGeneral/Source/IDisk.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

namespace zeb::datastorage::sqlite {

namespace {

std::atomic<bool> s_temporaryFolderDone{false};

::sqlite3_stmt* stmt(SQLStmtHandle handle) {
    return static_cast<::sqlite3_stmt*>(handle);
}

int openFlags(int openMode) {
    switch (openMode) {
    case 1:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    case 2:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_SHAREDCACHE;
    case 3:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_PRIVATECACHE;
    case 4:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_SHAREDCACHE;
    default:
        return 0;
    }
}

bool isMemoryPath(const ZEBString& path) {
    return std::strcmp(path.text(), SQLite::kMemoryPath) == 0;
}

} // namespace

void setUpSqliteTemporaryFolder(zeb::hw::IOsShell* osShell) {
    if (s_temporaryFolderDone.load()) {
        return;
    }
    SingletonLock lock;
    if (s_temporaryFolderDone.load()) {
        return;
    }
    s_temporaryFolderDone.store(true);
    zeb::hw::IOsShell* shell = osShell != nullptr ? osShell : &zeb::hw::OsShell::instance();
    if (!shell->dataDiskPresent()) {
        return;
    }
    ZEBFileInfo folder(FT_DISK, DP_DATA, ZEBString("SQLITE-TEMPORARY"), FF_ST, true, shell);
    IDisk disk(nullptr, shell);
    if (disk.isDirectory(folder)) {
        disk.removeDirectory(folder, true, true);
    }
    disk.createDirectory(folder, false);
    ZEBString full;
    if (!folder.fullPath(full, true)) {
        return;
    }
    const std::string native = fshNativePath(full.text());
    char* copy = static_cast<char*>(sqlite3_malloc(static_cast<int>(native.size() + 1)));
    if (copy != nullptr) {
        std::memcpy(copy, native.c_str(), native.size() + 1);
        sqlite3_temp_directory = copy;
    }
}

void resetSqliteTemporaryFolderForTest() {
    s_temporaryFolderDone.store(false);
}

SQLite::SQLite(const ZEBString& path, bool exclusive, int openMode, bool foreignKeys,
               zeb::hw::IOsShell* osShell)
    : m_osShell(osShell) {
    if (!open(path, exclusive, openMode, foreignKeys)) {
        ZEB_ASSERT_FAILED();
    }
}

SQLite::~SQLite() {
    close();
}

void SQLite::close() {
    if (m_connection != nullptr) {
        const int rc = sqlite3_close(m_connection);
        if (rc != SQLITE_OK) {
            ZEB_ASSERT_VALUE(rc);
        }
        m_connection = nullptr;
    }
}

bool SQLite::open(const ZEBString& path, bool exclusive, int openMode, bool foreignKeys) {
    setUpSqliteTemporaryFolder(m_osShell);
    m_path = path;
    m_exclusive = exclusive;
    m_openMode = openMode;
    m_foreignKeys = foreignKeys;
    const std::string target = isMemoryPath(path) ? std::string(kMemoryPath) : fshNativePath(path.text());
    const int flags = openFlags(openMode);
    const int rc = flags != 0 ? sqlite3_open_v2(target.c_str(), &m_connection, flags, nullptr)
                              : sqlite3_open(target.c_str(), &m_connection);
    if (rc != SQLITE_OK) {
        ZEB_ASSERT_VALUE(rc);
        return false;
    }
    if (exclusive) {
        runPragma("PRAGMA locking_mode=EXCLUSIVE");
    }
    if (foreignKeys) {
        runPragma("PRAGMA foreign_keys = true");
    }
    return true;
}

int SQLite::runPragma(const char* pragma) {
    ::sqlite3_stmt* handle = nullptr;
    int rc = sqlite3_prepare_v2(m_connection, pragma, -1, &handle, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(handle);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ZEB_ASSERT_FORMAT("Pragma failed: \"%s\" (code %d)", pragma, rc);
    }
    return sqlite3_finalize(handle);
}

int SQLite::execute(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_connection, sql, nullptr, nullptr, &error);
    if (error != nullptr) {
        sqlite3_free(error);
    }
    return rc;
}

bool SQLite::beginTransaction() {
    const int rc = execute("BEGIN");
    if (rc != SQLITE_OK) {
        ZEB_ASSERT_FORMAT("Begin transaction failed: '%d' : %s", sqlite3_errcode(m_connection),
                          sqlite3_errmsg(m_connection));
        return false;
    }
    return true;
}

bool SQLite::commitTransaction() {
    const int rc = execute("COMMIT");
    if (rc != SQLITE_OK) {
        ZEB_ASSERT_FORMAT("Commit transaction failed: '%d' : %s", sqlite3_errcode(m_connection),
                          sqlite3_errmsg(m_connection));
        return false;
    }
    return true;
}

bool SQLite::rollbackTransaction() {
    return execute("ROLLBACK") == SQLITE_OK;
}

std::int64_t SQLite::lastInsertRowId() {
    return sqlite3_last_insert_rowid(m_connection);
}

std::string SQLite::lastErrorMessage() {
    ::sqlite3_mutex* mutex = m_connection != nullptr ? sqlite3_db_mutex(m_connection) : nullptr;
    sqlite3_mutex_enter(mutex);
    std::string text = sqlite3_errmsg(m_connection);
    sqlite3_mutex_leave(mutex);
    return text;
}

void SQLite::recreate(bool keepBackup) {
    close();
    if (!isMemoryPath(m_path)) {
        zeb::hw::IFileShell& files = zeb::hw::FileShell::instance();
        const std::string path = m_path.text();
        const std::string backup = path + ".backup";
        if (keepBackup) {
            files.deleteFile(backup.c_str());
            files.deleteFile((backup + "-journal").c_str());
            if (!files.renameFile(path.c_str(), backup.c_str())) {
                ZEB_ASSERT_FORMAT("%s", backup.c_str());
            }
            // A journal left by the damaged database belongs to the backup now; left under
            // the old name it would be rolled back into the new, empty database.
            if (files.exists((path + "-journal").c_str())) {
                files.renameFile((path + "-journal").c_str(), (backup + "-journal").c_str());
            }
        } else {
            if (!files.deleteFile(path.c_str())) {
                ZEB_ASSERT_FORMAT("%s", path.c_str());
            }
            files.deleteFile((path + "-journal").c_str());
        }
    }
    if (!open(m_path, m_exclusive, m_openMode, m_foreignKeys)) {
        ZEB_ASSERT_FAILED();
    }
}

int SQLite::prepare(const std::string& sql, SQLStmtHandle& out) {
    ::sqlite3_stmt* handle = nullptr;
    const int rc = sqlite3_prepare_v2(m_connection, sql.c_str(), -1, &handle, nullptr);
    out = handle;
    return rc;
}

int SQLite::step(SQLStmtHandle handle) {
    return sqlite3_step(stmt(handle));
}

int SQLite::reset(SQLStmtHandle handle) {
    return sqlite3_reset(stmt(handle));
}

int SQLite::finalize(SQLStmtHandle handle) {
    return sqlite3_finalize(stmt(handle));
}

int SQLite::bindNull(SQLStmtHandle handle, int index) {
    return sqlite3_bind_null(stmt(handle), index);
}

int SQLite::bindInt(SQLStmtHandle handle, int index, std::int32_t value) {
    return sqlite3_bind_int(stmt(handle), index, value);
}

int SQLite::bindInt64(SQLStmtHandle handle, int index, std::int64_t value) {
    return sqlite3_bind_int64(stmt(handle), index, value);
}

int SQLite::bindDouble(SQLStmtHandle handle, int index, double value) {
    return sqlite3_bind_double(stmt(handle), index, value);
}

int SQLite::bindBlob(SQLStmtHandle handle, int index, const std::vector<unsigned char>& value) {
    // An empty vector still binds a blob (of length 0), not NULL.
    static const unsigned char kEmpty = 0;
    return sqlite3_bind_blob(stmt(handle), index, value.empty() ? &kEmpty : value.data(),
                             static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

int SQLite::bindText(SQLStmtHandle handle, int index, const std::string& value) {
    return sqlite3_bind_text(stmt(handle), index, value.c_str(), -1, SQLITE_TRANSIENT);
}

std::int32_t SQLite::columnInt(SQLStmtHandle handle, int column) {
    return sqlite3_column_int(stmt(handle), column);
}

std::int64_t SQLite::columnInt64(SQLStmtHandle handle, int column) {
    return sqlite3_column_int64(stmt(handle), column);
}

double SQLite::columnDouble(SQLStmtHandle handle, int column) {
    return sqlite3_column_double(stmt(handle), column);
}

std::string SQLite::columnText(SQLStmtHandle handle, int column) {
    const unsigned char* text = sqlite3_column_text(stmt(handle), column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::vector<unsigned char> SQLite::columnBlob(SQLStmtHandle handle, int column) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt(handle), column));
    const int count = sqlite3_column_bytes(stmt(handle), column);
    if (bytes == nullptr || count <= 0) {
        return {};
    }
    return std::vector<unsigned char>(bytes, bytes + count);
}

int SQLite::columnCount(SQLStmtHandle handle) {
    return sqlite3_column_count(stmt(handle));
}

int SQLite::columnBytes(SQLStmtHandle handle, int column) {
    return sqlite3_column_bytes(stmt(handle), column);
}

int SQLite::columnType(SQLStmtHandle handle, int column) {
    return sqlite3_column_type(stmt(handle), column);
}

const char* SQLite::columnName(SQLStmtHandle handle, int column) {
    return sqlite3_column_name(stmt(handle), column);
}

} // namespace zeb::datastorage::sqlite
