#pragma once

#include "Base/ZEBGeneral/Source/datastorage/ISQLStmtFactory.h"

namespace zeb::datastorage::sqlite {

// Makes SQLiteStmt objects; one per process.
class SQLiteStmtFactory : public ISQLStmtFactory {
public:
    static SQLiteStmtFactory& instance();
    boost::shared_ptr<ISQLStmt> create(ISQL* sql, const std::string& text) override;

private:
    SQLiteStmtFactory() = default;
};

} // namespace zeb::datastorage::sqlite
