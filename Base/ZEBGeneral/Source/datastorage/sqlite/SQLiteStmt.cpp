#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLiteStmt.h"

#include <sqlite3.h>

namespace zeb::datastorage::sqlite {

SQLiteStmt::SQLiteStmt(ISQL* sql, const std::string& text) : m_sql(sql), m_text(text) {}

SQLiteStmt::~SQLiteStmt() {
    if (m_handle != nullptr) {
        m_sql->finalize(m_handle);
    }
}

bool SQLiteStmt::isDamagedCode(int code) {
    return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
}

int SQLiteStmt::prepare() {
    if (m_handle != nullptr) {
        m_sql->finalize(m_handle);
        m_handle = nullptr;
    }
    const int rc = m_sql->prepare(m_text, m_handle);
    if (rc == SQLITE_OK) {
        return kSqlOk;
    }
    return isDamagedCode(rc) ? kSqlCorrupt : -1;
}

int SQLiteStmt::reset() {
    return m_sql->reset(m_handle);
}

int SQLiteStmt::step() {
    const int rc = m_sql->step(m_handle);
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return rc;
    }
    return isDamagedCode(rc) ? kSqlCorrupt : -1;
}

int SQLiteStmt::bind(int index, std::optional<unsigned char> value) {
    return value ? m_sql->bindInt(m_handle, index, *value) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, unsigned char value) {
    return m_sql->bindInt(m_handle, index, value);
}
int SQLiteStmt::bind(int index, std::optional<bool> value) {
    return value ? m_sql->bindInt(m_handle, index, *value ? 1 : 0) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, bool value) {
    return m_sql->bindInt(m_handle, index, value ? 1 : 0);
}
int SQLiteStmt::bind(int index, const std::optional<std::vector<unsigned char>>& value) {
    return value ? m_sql->bindBlob(m_handle, index, *value) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, const std::vector<unsigned char>& value) {
    return m_sql->bindBlob(m_handle, index, value);
}
int SQLiteStmt::bind(int index, const std::optional<std::string>& value) {
    return value ? m_sql->bindText(m_handle, index, *value) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, const std::string& value) {
    return m_sql->bindText(m_handle, index, value);
}
int SQLiteStmt::bind(int index, std::optional<std::int64_t> value) {
    return value ? m_sql->bindInt64(m_handle, index, *value) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, std::int64_t value) {
    return m_sql->bindInt64(m_handle, index, value);
}
int SQLiteStmt::bind(int index, std::optional<std::int32_t> value) {
    return value ? m_sql->bindInt(m_handle, index, *value) : m_sql->bindNull(m_handle, index);
}
int SQLiteStmt::bind(int index, std::int32_t value) {
    return m_sql->bindInt(m_handle, index, value);
}
int SQLiteStmt::bind(int index, double value) {
    return m_sql->bindDouble(m_handle, index, value);
}

int SQLiteStmt::columnIndex(const std::string& name) {
    const int count = m_sql->columnCount(m_handle);
    for (int column = 0; column < count; ++column) {
        const char* columnName = m_sql->columnName(m_handle, column);
        if (columnName != nullptr && name == columnName) {
            return column;
        }
    }
    return -1;
}

void SQLiteStmt::get(int column, std::optional<unsigned char>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = static_cast<unsigned char>(m_sql->columnInt(m_handle, column));
    }
}
void SQLiteStmt::get(int column, unsigned char& out) {
    out = static_cast<unsigned char>(m_sql->columnInt(m_handle, column));
}
void SQLiteStmt::get(int column, std::optional<bool>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = m_sql->columnInt(m_handle, column) != 0;
    }
}
void SQLiteStmt::get(int column, bool& out) {
    out = m_sql->columnInt(m_handle, column) != 0;
}
void SQLiteStmt::get(int column, std::optional<std::vector<unsigned char>>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = m_sql->columnBlob(m_handle, column);
    }
}
void SQLiteStmt::get(int column, std::vector<unsigned char>& out) {
    out = m_sql->columnBlob(m_handle, column);
}
void SQLiteStmt::get(int column, std::optional<std::int64_t>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = m_sql->columnInt64(m_handle, column);
    }
}
void SQLiteStmt::get(int column, std::optional<std::string>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = m_sql->columnText(m_handle, column);
    }
}
void SQLiteStmt::get(int column, std::string& out) {
    out = m_sql->columnText(m_handle, column);
}
void SQLiteStmt::get(int column, double& out) {
    out = m_sql->columnDouble(m_handle, column);
}
void SQLiteStmt::get(int column, std::int64_t& out) {
    out = m_sql->columnInt64(m_handle, column);
}
void SQLiteStmt::get(int column, std::optional<std::int32_t>& out) {
    if (isNull(column)) {
        out.reset();
    } else {
        out = m_sql->columnInt(m_handle, column);
    }
}
void SQLiteStmt::get(int column, std::int32_t& out) {
    out = m_sql->columnInt(m_handle, column);
}

} // namespace zeb::datastorage::sqlite
