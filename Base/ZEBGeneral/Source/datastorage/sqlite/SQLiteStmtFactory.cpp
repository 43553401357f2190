#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLiteStmtFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLiteStmt.h"

namespace zeb::datastorage::sqlite {

namespace {
std::atomic<SQLiteStmtFactory*> s_factory{nullptr};
}

SQLiteStmtFactory& SQLiteStmtFactory::instance() {
    SQLiteStmtFactory* factory = s_factory.load();
    if (factory == nullptr) {
        SingletonLock lock;
        factory = s_factory.load();
        if (factory == nullptr) {
            factory = new SQLiteStmtFactory();
            s_factory.store(factory);
        }
    }
    return *factory;
}

boost::shared_ptr<ISQLStmt> SQLiteStmtFactory::create(ISQL* sql, const std::string& text) {
    return boost::shared_ptr<ISQLStmt>(new SQLiteStmt(sql, text));
}

} // namespace zeb::datastorage::sqlite
