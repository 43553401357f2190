#include "Base/ZEBBasic/Source/IDataBaseTableQuery.h"

#include <atomic>

namespace zeb {

namespace {
std::atomic<DataBaseTableLookup> s_lookup{nullptr};
}

void setDataBaseTableLookup(DataBaseTableLookup lookup) {
    s_lookup.store(lookup);
}

IDataBaseTableQuery* lookupDataBaseTable() {
    const DataBaseTableLookup lookup = s_lookup.load();
    return lookup != nullptr ? lookup() : nullptr;
}

} // namespace zeb
