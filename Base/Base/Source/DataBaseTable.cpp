#include "Base/Base/Source/DataBaseTable.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<DataBaseTable*> s_table{nullptr};
}

DataBaseTable& DataBaseTable::instance() {
    DataBaseTable* table = s_table.load();
    if (table == nullptr) {
        SingletonLock lock;
        table = s_table.load();
        if (table == nullptr) {
            table = new DataBaseTable();
            s_table.store(table);
        }
    }
    return *table;
}

zeb::IDataBaseTableQuery* DataBaseTable::lookup() {
    return &instance();
}

bool DataBaseTable::servesLocally(const DataBaseIdent&) const {
    return false;
}
