#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/DbValue.h"

// An image of database values: one typed value per element, keyed by item id, unit and
// element index.
class ZEBDataBaseImage {
public:
    // Replaces a value held under the same key.
    void put(const DataBaseIdent& ident, const DbValue& value);
    bool get(const DataBaseIdent& ident, DbValue& value) const;
    int count() const;
    void clear();

private:
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    static Key keyOf(const DataBaseIdent& ident) { return Key(ident.itemId(), ident.unit(), ident.index()); }

    mutable std::mutex m_mutex;
    std::map<Key, DbValue> m_values;
};
