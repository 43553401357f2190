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
    return createOnce(s_factory, [] { return new GlobalDataBaseFactory(); });
}

void GlobalDataBaseFactory::install(ZEBDataBase* database) {
    m_database.store(database);
}

ZEBDataBase* GlobalDataBaseFactory::dataBase() {
    return &createOnce(m_database, [] {
        auto* database = new StandAloneDataBase(&DataBaseTable::instance(), &GlobalNvRam::instance().proxy());
        zeb::consolePrintf("The built in StandAlone database is used.\n");
        return database;
    });
}
