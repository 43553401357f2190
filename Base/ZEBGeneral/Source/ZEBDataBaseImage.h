#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/DbValue.h"

// An image of database values: one typed value per element, keyed by item id, unit and
// element index.
class ZEBFile;

// The image's text file (.dbl), lines ended by CR LF (LF accepted):
//   DBL1<TAB>layout checksum<TAB>module name
//   id<TAB>unit<TAB>index<TAB>type<TAB>value        one line per element
// Values: long and bool "%d", float "%.9g", word and dword "%u", double "%.17g"; an element
// of a text item as its 4 bytes in 8 hex digits. Secret items are never written.
class ZEBDataBaseImage {
public:
    // Writes every value (secret items left out); false when the file cannot be written.
    bool save(ZEBFile& file, std::uint32_t layoutChecksum, const char* moduleName) const;
    // Adds the file's values. Bad lines (wrong field count, unknown type, a number that does
    // not parse) are skipped and counted in badLines; a number beyond its type's range is
    // kept as the nearest value of that type. False when the file cannot be opened or does
    // not start with the header line.
    bool load(ZEBFile& file, int& badLines, std::uint32_t* layoutChecksum = nullptr);
    // Every key in order.
    template <class F> void forEach(F&& f) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [key, value] : m_values) {
            f(std::get<0>(key), std::get<1>(key), std::get<2>(key), value);
        }
    }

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
