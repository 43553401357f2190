#include "Base/ZEBGeneral/Source/DataBaseTable.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/IModuleInfo.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/ZEBFile.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"

namespace {
std::atomic<DataBaseTable*> s_table{nullptr};

std::uint32_t sumOfDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<std::uint32_t>(bits) + static_cast<std::uint32_t>(bits >> 32);
}
} // namespace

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

bool DataBaseTable::servesLocally(const DataBaseIdent& ident) const {
    // Items of storage place 1, 6 or 7 live on every node of that module kind, each its own.
    const DataBaseTableItem* row = findRow(ident.itemId());
    return row != nullptr && row->storagePlace != 0 &&
           row->storagePlace == zeb::GlobalModuleInfo::instance().moduleInfo().nodeKind();
}

bool DataBaseTable::add(const DataBaseTableItem& row) {
    if (row.id == -1) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rows.push_back(row);
    m_byId[row.id] = m_rows.size() - 1;
    return true;
}

const DataBaseTableItem* DataBaseTable::findRow(std::int32_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_rows[it->second];
}

std::string DataBaseTable::itemName(std::int32_t id, std::int32_t) const {
    const DataBaseTableItem* row = findRow(id);
    return row != nullptr ? row->name : std::string();
}

bool DataBaseTable::getMinimum(const DataBaseIdent& ident, double& out) const {
    const DataBaseTableItem* row = findRow(ident.itemId());
    if (row == nullptr) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return false;
    }
    out = row->minValue;
    return true;
}

bool DataBaseTable::getMaximum(const DataBaseIdent& ident, double& out) const {
    const DataBaseTableItem* row = findRow(ident.itemId());
    if (row == nullptr) {
        ZEB_ASSERT_VALUE(ident.itemId());
        return false;
    }
    out = row->maxValue;
    return true;
}

namespace {
const char* const kSecretMask = "********";

// 16-bit text to code page 1252 for the dump: characters the code page lacks become '?'.
std::string narrowed(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        unsigned char byte = 0;
        out.push_back(ZEBStringUC::unicodeToCp1252(c, byte) ? static_cast<char>(byte) : '?');
    }
    return out;
}

void appendf(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& line, const char* format, ...) {
    char buffer[2200];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0) {
        line.append(buffer, static_cast<std::size_t>(std::min<int>(length, sizeof buffer - 1)));
    }
}

// Binary dump helpers: little-endian fields appended to a byte vector.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void putDouble(std::vector<unsigned char>& out, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put32(out, static_cast<std::uint32_t>(bits));
    put32(out, static_cast<std::uint32_t>(bits >> 32));
}
} // namespace

// DbTable.txt: the header line of the column names, then per row
//   numeric:  id name type memType storagePlace numberOfItems minValue maxValue configFlags
//             "[" each default "]"
//   8-bit:    ... maxValue configFlags accessControl "[text]"
//   16-bit:   ... maxValue configFlags "[text]"
// fields separated by tabs, numbers as "%ld" / "%lf", lines ended by the text's line end.
bool DataBaseTable::writeText(ZEBText& text) const {
    bool ok = text.writeText("id\tname\ttype\tmemType\tstoragePlace\tnumberOfItems\tminValue\tmaxValue\t"
                             "configFlags\taccessControl\t[\tdefaultValues\t]",
                             true);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const DataBaseTableItem& row : m_rows) {
        const bool secret = isSecretDataBaseItem(row.id);
        std::string line;
        appendf(line, "%ld\t%s\t%ld\t%ld\t%ld\t%ld\t%lf\t%lf\t%ld\t", static_cast<long>(row.id),
                row.name.c_str(), static_cast<long>(row.type), static_cast<long>(row.memType),
                static_cast<long>(row.storagePlace), static_cast<long>(row.numberOfItems), row.minValue,
                row.maxValue, static_cast<long>(row.configFlags));
        if (row.type == DBT_STRING) {
            appendf(line, "%lu\t[%s]\t", static_cast<unsigned long>(row.accessControl),
                    secret ? kSecretMask : row.defaultText.c_str());
        } else if (row.type == DBT_WSTRING) {
            appendf(line, "[%s]\t", secret ? kSecretMask : narrowed(row.defaultWideText).c_str());
        } else {
            line += "[\t";
            for (double value : row.defaultValues) {
                if (secret) {
                    appendf(line, "%s\t", kSecretMask);
                } else {
                    appendf(line, "%lf\t", value);
                }
            }
            line += "]";
        }
        ok = text.writeText(line.c_str(), true) && ok;
    }
    return ok;
}

// DbTable.bin, little-endian:
//   "DBTB", format version (u32, 1), row count (u32), then per row:
//   id (i32), name length (u16) and bytes, type, memType, storagePlace, numberOfItems (i32
//   each), minValue, maxValue (f64), configFlags (i32), accessControl (u32), default count
//   (u32) and the defaults (f64 each), 8-bit default length (u16) and bytes, 16-bit default
//   length (u16) and characters (u16 each). Secret rows carry no defaults.
bool DataBaseTable::writeBinary(ZEBFile& file, bool withDefaults) const {
    std::vector<unsigned char> out;
    out.insert(out.end(), {'D', 'B', 'T', 'B'});
    put32(out, 1);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        put32(out, static_cast<std::uint32_t>(m_rows.size()));
        for (const DataBaseTableItem& row : m_rows) {
            const bool defaults = withDefaults && !isSecretDataBaseItem(row.id);
            put32(out, static_cast<std::uint32_t>(row.id));
            const std::size_t nameLength = std::min<std::size_t>(row.name.size(), 0xFFFF);
            put16(out, static_cast<std::uint16_t>(nameLength));
            out.insert(out.end(), row.name.begin(),
                       row.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
            put32(out, static_cast<std::uint32_t>(row.type));
            put32(out, static_cast<std::uint32_t>(row.memType));
            put32(out, static_cast<std::uint32_t>(row.storagePlace));
            put32(out, static_cast<std::uint32_t>(row.numberOfItems));
            putDouble(out, row.minValue);
            putDouble(out, row.maxValue);
            put32(out, static_cast<std::uint32_t>(row.configFlags));
            put32(out, row.accessControl);
            put32(out, defaults ? static_cast<std::uint32_t>(row.defaultValues.size()) : 0);
            if (defaults) {
                for (double value : row.defaultValues) {
                    putDouble(out, value);
                }
            }
            const std::string text = defaults ? row.defaultText : std::string();
            put16(out, static_cast<std::uint16_t>(text.size()));
            out.insert(out.end(), text.begin(), text.end());
            const std::u16string wide = defaults ? row.defaultWideText : std::u16string();
            put16(out, static_cast<std::uint16_t>(wide.size()));
            for (char16_t c : wide) {
                put16(out, c);
            }
        }
    }
    if (!file.open(FM_WRITE_BINARY)) {
        return false;
    }
    const int written = file.writeBlock(out.data(), 1, static_cast<int>(out.size()));
    int error = 0;
    const int closed = file.close(error);
    return written == static_cast<int>(out.size()) && closed == 0 && error == 0;
}

namespace {
std::mutex s_secretMutex;
std::set<std::int32_t>& secretIds() {
    static std::set<std::int32_t> ids{DBI_LOGIN_OP_PASSWD,        DBI_LOGIN_SE_PASSWD,
                                      DBI_LOGIN_AC_PASSWD,        DBI_TCPIP_WLAN_INTERFACE1_ENCRYPTION_KEY,
                                      DBI_WLAN_ENCRYPTION_KEY_1,  DBI_WLAN_ENCRYPTION_KEY_2,
                                      DBI_WLAN_ENCRYPTION_KEY_3,  DBI_WLAN_ENCRYPTION_KEY_4,
                                      LDBI_WLAN_ENCRYPTION_KEY_1, LDBI_WLAN_ENCRYPTION_KEY_2,
                                      LDBI_WLAN_ENCRYPTION_KEY_3, LDBI_WLAN_ENCRYPTION_KEY_4};
    return ids;
}
} // namespace

void markSecretDataBaseItem(std::int32_t id) {
    std::lock_guard<std::mutex> lock(s_secretMutex);
    secretIds().insert(id);
}

bool isSecretDataBaseItem(std::int32_t id) {
    std::lock_guard<std::mutex> lock(s_secretMutex);
    return secretIds().count(id) != 0;
}

DataBaseTable& ensureDataBaseTable() {
    return DataBaseTable::instance();
}

int DataBaseTable::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_rows.size());
}

const DataBaseTableItem& DataBaseTable::row(int position) const {
    static const DataBaseTableItem kEmpty;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (position < 0 || position >= static_cast<int>(m_rows.size())) {
        ZEB_ASSERT_VALUE(position);
        return kEmpty;
    }
    return m_rows[static_cast<std::size_t>(position)];
}

bool DataBaseTable::findId(const char* name, std::int32_t& id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const DataBaseTableItem& row : m_rows) {
        if (name != nullptr && row.name == name) {
            id = row.id;
            return true;
        }
    }
    return false;
}

std::uint32_t DataBaseTable::layoutChecksum() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uint32_t sum = 0;
    for (const DataBaseTableItem& row : m_rows) {
        sum += static_cast<std::uint32_t>(row.type);
        sum += static_cast<std::uint32_t>(row.memType);
        sum += static_cast<std::uint32_t>(row.storagePlace);
        sum += static_cast<std::uint32_t>(row.id);
        sum += static_cast<std::uint32_t>(row.numberOfItems);
        for (double value : row.defaultValues) {
            sum += sumOfDouble(value);
        }
        for (char c : row.defaultText) {
            sum += static_cast<unsigned char>(c);
        }
        for (char16_t c : row.defaultWideText) {
            sum += c;
        }
    }
    return sum;
}
