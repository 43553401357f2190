#include "Base/ZEBGeneral/Source/datastorage/sqlite/InMemoryDbFactory.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLite.h"

namespace zeb::datastorage::sqlite {

namespace {
std::atomic<InMemoryDbFactory*> s_factory{nullptr};
}

InMemoryDbFactory& InMemoryDbFactory::instance() {
    InMemoryDbFactory* factory = s_factory.load();
    if (factory == nullptr) {
        SingletonLock lock;
        factory = s_factory.load();
        if (factory == nullptr) {
            factory = new InMemoryDbFactory();
            s_factory.store(factory);
        }
    }
    return *factory;
}

InMemoryDbFactory::InMemoryDbFactory() : m_databases(kNameLimit) {}

ISQL* InMemoryDbFactory::openDatabase(const ZEBString& name, bool exclusive, int openMode, bool foreignKeys) {
    ISQL* known = nullptr;
    if (m_databases.find(name, known)) {
        return known;
    }
    ISQL* sql = new SQLite(ZEBString(SQLite::kMemoryPath), exclusive, openMode, foreignKeys);
    if (m_databases.count() < kNameLimit) {
        m_databases.insert(name, sql);
    } else {
        ZEB_ASSERT_FORMAT("In-memory db limit reached");
    }
    return sql;
}

} // namespace zeb::datastorage::sqlite
