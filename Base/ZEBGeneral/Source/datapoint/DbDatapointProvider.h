#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

class ZEBDataBase;

namespace zeb::datapoint {

class DbDatapointProvider;

// Result codes of the element handles.
enum DbElementResult : std::int32_t {
    DB_ELEMENT_OK = 0,
    DB_ELEMENT_BAD_INDEX = 3,
    DB_ELEMENT_BUSY = 6,
};

// One element of an item of the own unit, read and written directly under the item's lock.
// While another thread holds that lock, an access tries again up to 100 times 1 ms apart and
// then gives up with DB_ELEMENT_BUSY, so a caller on a cyclic path is never blocked for long.
template <class T> class DbElementHandle {
public:
    // DB_ELEMENT_OK and the value; DB_ELEMENT_BAD_INDEX / DB_ELEMENT_BUSY leave it alone.
    std::int32_t read(T& value) const;
    // Writes the element (clamped to the item's limits); the item's subscribers are told of
    // a change as of any write.
    std::int32_t write(T value);
    // Whether the element has been written through a handle of the provider.
    bool isWritten() const;
    // Milliseconds since the element's last write (of anybody); 0 when the item is busy or
    // the index is bad.
    std::uint32_t age() const;

    std::int32_t itemId() const { return m_itemId; }
    std::int32_t index() const { return m_index; }

private:
    friend class DbDatapointProvider;
    DbElementHandle(DbDatapointProvider& provider, std::int32_t itemId, std::int32_t index)
        : m_provider(provider), m_itemId(itemId), m_index(index) {}

    DbDatapointProvider& m_provider;
    std::int32_t m_itemId;
    std::int32_t m_index;
};

using DbLongElement = DbElementHandle<std::int32_t>;
using DbFloatElement = DbElementHandle<float>;
using DbBoolElement = DbElementHandle<bool>;

// Makes element handles on the items of a database (own unit). A handle is only made for an
// item that exists and holds the handle's value type; it must not outlive the provider.
class DbDatapointProvider {
public:
    static constexpr int kBusyRetries = 100;
    static constexpr std::uint32_t kBusyRetryMs = 1;

    explicit DbDatapointProvider(ZEBDataBase& database);
    DbDatapointProvider(const DbDatapointProvider&) = delete;
    DbDatapointProvider& operator=(const DbDatapointProvider&) = delete;

    // Null when the item does not exist or is of another type (the database reports which).
    std::unique_ptr<DbLongElement> createLongHandle(std::int32_t itemId, std::int32_t index);
    std::unique_ptr<DbFloatElement> createFloatHandle(std::int32_t itemId, std::int32_t index);
    std::unique_ptr<DbBoolElement> createBoolHandle(std::int32_t itemId, std::int32_t index);

    ZEBDataBase& getDataBase() const { return m_database; }

private:
    template <class T> friend class DbElementHandle;
    template <class T> std::unique_ptr<DbElementHandle<T>> create(std::int32_t itemId, std::int32_t index);

    // Runs access(item) under the item's lock when the index is valid; the result code.
    template <class F>
    std::int32_t withItem(std::int32_t itemId, std::int32_t type, std::int32_t index, F&& access);
    void markWritten(std::int32_t itemId, std::int32_t index);
    bool isWritten(std::int32_t itemId, std::int32_t index) const;

    ZEBDataBase& m_database;
    mutable std::mutex m_writtenLock;
    std::set<std::pair<std::int32_t, std::int32_t>> m_written;
};

} // namespace zeb::datapoint
