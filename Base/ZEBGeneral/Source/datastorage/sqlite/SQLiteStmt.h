#pragma once

#include <string>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/datastorage/ISQL.h"
#include "Base/ZEBGeneral/Source/datastorage/ISQLStmt.h"

namespace zeb::datastorage::sqlite {

// A statement over a connection; every operation goes through the connection's primitives.
// Must be destroyed before its connection (the destructor finalizes through it).
class SQLiteStmt : public ISQLStmt, public zeb::memory::SmallObject<512> {
public:
    SQLiteStmt(ISQL* sql, const std::string& text);
    ~SQLiteStmt() override;
    SQLiteStmt(const SQLiteStmt&) = delete;
    SQLiteStmt& operator=(const SQLiteStmt&) = delete;

    int prepare() override;
    int reset() override;
    int step() override;
    int bind(int index, std::optional<unsigned char> value) override;
    int bind(int index, unsigned char value) override;
    int bind(int index, std::optional<bool> value) override;
    int bind(int index, bool value) override;
    int bind(int index, const std::optional<std::vector<unsigned char>>& value) override;
    int bind(int index, const std::vector<unsigned char>& value) override;
    int bind(int index, const std::optional<std::string>& value) override;
    int bind(int index, const std::string& value) override;
    int bind(int index, std::optional<std::int64_t> value) override;
    int bind(int index, std::int64_t value) override;
    int bind(int index, std::optional<std::int32_t> value) override;
    int bind(int index, std::int32_t value) override;
    int bind(int index, double value) override;
    int columnIndex(const std::string& name) override;
    void get(int column, std::optional<unsigned char>& out) override;
    void get(int column, unsigned char& out) override;
    void get(int column, std::optional<bool>& out) override;
    void get(int column, bool& out) override;
    void get(int column, std::optional<std::vector<unsigned char>>& out) override;
    void get(int column, std::vector<unsigned char>& out) override;
    void get(int column, std::optional<std::int64_t>& out) override;
    void get(int column, std::optional<std::string>& out) override;
    void get(int column, std::string& out) override;
    void get(int column, double& out) override;
    void get(int column, std::int64_t& out) override;
    void get(int column, std::optional<std::int32_t>& out) override;
    void get(int column, std::int32_t& out) override;

    // The library's "not a database" answer for a file whose header is destroyed counts as a
    // damaged database too, so that callers recreate it instead of failing for ever.
    static bool isDamagedCode(int code);

private:
    bool isNull(int column) { return m_sql->columnType(m_handle, column) == kSqlNullColumn; }

    ISQL* m_sql;
    std::string m_text;
    SQLStmtHandle m_handle = nullptr;
};

} // namespace zeb::datastorage::sqlite
