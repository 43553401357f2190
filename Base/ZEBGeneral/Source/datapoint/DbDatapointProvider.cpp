#include "Base/ZEBGeneral/Source/datapoint/DbDatapointProvider.h"

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/DbItem.h"
#include "Base/ZEBGeneral/Source/ZEBDataBase.h"

namespace zeb::datapoint {

namespace {
template <class T> constexpr std::int32_t typeOf();
template <> constexpr std::int32_t typeOf<std::int32_t>() {
    return DBT_LONG;
}
template <> constexpr std::int32_t typeOf<float>() {
    return DBT_FLOAT;
}
template <> constexpr std::int32_t typeOf<bool>() {
    return DBT_BOOL;
}
} // namespace

DbDatapointProvider::DbDatapointProvider(ZEBDataBase& database) : m_database(database) {}

template <class T>
std::unique_ptr<DbElementHandle<T>> DbDatapointProvider::create(std::int32_t itemId, std::int32_t index) {
    DbItemAccess access;
    if (!m_database.getItemAccess(access, itemId, 0, typeOf<T>()) || access.item == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<DbElementHandle<T>>(new DbElementHandle<T>(*this, itemId, index));
}

std::unique_ptr<DbLongElement> DbDatapointProvider::createLongHandle(std::int32_t itemId,
                                                                     std::int32_t index) {
    return create<std::int32_t>(itemId, index);
}
std::unique_ptr<DbFloatElement> DbDatapointProvider::createFloatHandle(std::int32_t itemId,
                                                                       std::int32_t index) {
    return create<float>(itemId, index);
}
std::unique_ptr<DbBoolElement> DbDatapointProvider::createBoolHandle(std::int32_t itemId,
                                                                     std::int32_t index) {
    return create<bool>(itemId, index);
}

template <class F>
std::int32_t DbDatapointProvider::withItem(std::int32_t itemId, std::int32_t type, std::int32_t index,
                                           F&& access) {
    DbItemAccess item;
    if (!m_database.getItemAccess(item, itemId, 0, type) || item.item == nullptr) {
        return DB_ELEMENT_BAD_INDEX; // the item went away: no element to reach
    }
    if (index < 0 || index >= item.item->numberOfItems()) {
        return DB_ELEMENT_BAD_INDEX;
    }
    if (item.mutex == nullptr) {
        access(*item.item);
        return DB_ELEMENT_OK;
    }
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        if (item.mutex->lockTimeout(0)) {
            struct Unlock {
                zeb::ZEBMutexBase* mutex;
                ~Unlock() { mutex->unlock(); }
            } unlock{item.mutex};
            access(*item.item);
            return DB_ELEMENT_OK;
        }
        oshSleep(kBusyRetryMs);
    }
    return DB_ELEMENT_BUSY;
}

void DbDatapointProvider::markWritten(std::int32_t itemId, std::int32_t index) {
    std::lock_guard<std::mutex> lock(m_writtenLock);
    m_written.insert({itemId, index});
}

bool DbDatapointProvider::isWritten(std::int32_t itemId, std::int32_t index) const {
    std::lock_guard<std::mutex> lock(m_writtenLock);
    return m_written.count({itemId, index}) != 0;
}

template <class T> std::int32_t DbElementHandle<T>::read(T& value) const {
    DbValue element;
    bool ok = false;
    const std::int32_t result = m_provider.withItem(
        m_itemId, typeOf<T>(), m_index, [&](DbItem& item) { ok = item.readElement(m_index, element); });
    if (result != DB_ELEMENT_OK || !ok) {
        return result != DB_ELEMENT_OK ? result : DB_ELEMENT_BAD_INDEX;
    }
    if constexpr (std::is_same_v<T, bool>) {
        value = element.get<std::int32_t>() != 0;
    } else {
        value = element.get<T>();
    }
    return DB_ELEMENT_OK;
}

template <class T> std::int32_t DbElementHandle<T>::write(T value) {
    bool ok = false;
    const std::int32_t result = m_provider.withItem(m_itemId, typeOf<T>(), m_index, [&](DbItem& item) {
        ok = item.writeNumber(m_index, static_cast<double>(value), 0);
    });
    if (result == DB_ELEMENT_OK && ok) {
        m_provider.markWritten(m_itemId, m_index);
    }
    return result != DB_ELEMENT_OK || ok ? result : DB_ELEMENT_BAD_INDEX;
}

template <class T> bool DbElementHandle<T>::isWritten() const {
    return m_provider.isWritten(m_itemId, m_index);
}

template <class T> std::uint32_t DbElementHandle<T>::age() const {
    std::uint32_t age = 0;
    m_provider.withItem(m_itemId, typeOf<T>(), m_index,
                        [&](DbItem& item) { age = item.millisecondsSinceWrite(m_index); });
    return age;
}

template class DbElementHandle<std::int32_t>;
template class DbElementHandle<float>;
template class DbElementHandle<bool>;

} // namespace zeb::datapoint
