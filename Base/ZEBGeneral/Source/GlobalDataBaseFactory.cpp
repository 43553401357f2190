#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"

#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/StandAloneDataBase.h"
#include "Base/ZEBGeneral/Source/memory/GlobalNvRam.h"

namespace {
std::atomic<GlobalDataBaseFactory*> s_factory{nullptr};
}

GlobalDataBaseFactory& GlobalDataBaseFactory::instance() {
    GlobalDataBaseFactory* factory = s_factory.load();
    if (factory == nullptr) {
        SingletonLock lock;
        factory = s_factory.load();
        if (factory == nullptr) {
            factory = new GlobalDataBaseFactory();
            s_factory.store(factory);
        }
    }
    return *factory;
}

void GlobalDataBaseFactory::install(ZEBDataBase* database) {
    m_database.store(database);
}

ZEBDataBase* GlobalDataBaseFactory::dataBase() {
    ZEBDataBase* database = m_database.load();
    if (database == nullptr) {
        SingletonLock lock;
        database = m_database.load();
        if (database == nullptr) {
            database = new StandAloneDataBase(&DataBaseTable::instance(), &GlobalNvRam::instance().proxy());
            m_database.store(database);
            zeb::consolePrintf("The built in StandAlone database is used.\n");
        }
    }
    return database;
}
