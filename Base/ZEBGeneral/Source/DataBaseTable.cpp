#include "Base/ZEBGeneral/Source/DataBaseTable.h"

#include <atomic>
#include <cstring>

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

bool DataBaseTable::servesLocally(const DataBaseIdent&) const {
    return false;
}

bool DataBaseTable::add(const DataBaseTableItem& row) {
    if (row.id == -1) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rows.push_back(row);
    return true;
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
