#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/VectorDatapointImpl.h"

namespace zeb::datapoint::detail {

// How a whole item of element type E is read and written, and which item type holds it.
template <class E> struct DbVectorAccess;

#define ZEB_DB_VECTOR_ACCESS(E, TYPE, GET, SET)                                                              \
    template <> struct DbVectorAccess<E> {                                                                   \
        static constexpr std::int32_t kType = TYPE;                                                          \
        static bool read(const IZEBDataBase& db, const DataBaseIdent& id, std::vector<E>& v) {               \
            return db.GET(id, v);                                                                            \
        }                                                                                                    \
        static bool write(const IZEBDataBase& db, const DataBaseIdent& id, const std::vector<E>& v) {        \
            return db.SET(id, v);                                                                            \
        }                                                                                                    \
    };
ZEB_DB_VECTOR_ACCESS(std::int32_t, DBT_LONG, getLongVector, setLongVector)
ZEB_DB_VECTOR_ACCESS(float, DBT_FLOAT, getFloatVector, setFloatVector)
ZEB_DB_VECTOR_ACCESS(bool, DBT_BOOL, getBoolVector, setBoolVector)
ZEB_DB_VECTOR_ACCESS(std::uint16_t, DBT_WORD, getWordVector, setWordVector)
ZEB_DB_VECTOR_ACCESS(std::uint32_t, DBT_DWORD, getDWordVector, setDWordVector)
ZEB_DB_VECTOR_ACCESS(double, DBT_DOUBLE, getDoubleVector, setDoubleVector)
#undef ZEB_DB_VECTOR_ACCESS

// A whole database item as a vector datapoint. Reads and writes go to the item in one
// access each. Like every vector it cannot be subscribed: a write reaches the watchers of
// the single elements through the database's own change notices.
template <class I> class DbVectorDatapoint : public I {
public:
    using E = typename I::ElementType;
    using Access = DbVectorAccess<E>;

    DbVectorDatapoint(std::shared_ptr<const DbVectorDatapointConfig> config, const IZEBDataBase& db)
        : m_config(std::move(config)), m_db(db), m_ident(m_config->getItemId(), m_config->getNode(), 0) {}

    void accept(zeb::behavior::IVisitor& visitor) const override {
        Datapoint::dispatchVisit<I, VectorDatapoint>(*this, visitor);
    }
    void accept(zeb::behavior::IVisitor& visitor) override {
        Datapoint::dispatchVisit<I, VectorDatapoint>(*this, visitor);
    }
    const DatapointConfig& getConfig() const override { return *m_config; }
    void subscribe(const DatapointSubscription&) override {
        ZEB_THROW(zeb::exception::NotSupportedOperationException, kVectorSubscriptionText);
    }
    void unsubscribe(IDatapointSubscriber*) override {
        ZEB_THROW(zeb::exception::NotSupportedOperationException, kVectorSubscriptionText);
    }
    bool isIndexed() const override { return false; }

    // The item's element count.
    std::int32_t getSize() const override { return m_db.getNumberOfItems(m_ident); }

    // A failed read (reported by the database) gives zeros of the item's size.
    ZEBVector<E>& get(ZEBVector<E>& values) const override {
        const std::int32_t size = getSize();
        std::vector<E> current;
        if (!Access::read(m_db, m_ident, current) || static_cast<std::int32_t>(current.size()) != size) {
            current.assign(static_cast<std::size_t>(size), E{});
        }
        values.resizeDiscarding(size);
        for (std::int32_t i = 0; i < size; ++i) {
            values[i] = current[static_cast<std::size_t>(i)];
        }
        return values;
    }
    void set(const ZEBVector<E>& values) override { set(values, false); }
    // The size must be the item's element count, else WrongVectorSizeException and the item
    // stays as it was. The database tells each changed element's watchers, so the flag adds
    // nothing here.
    void set(const ZEBVector<E>& values, bool) override {
        const std::int32_t size = getSize();
        if (values.size() != size) {
            ZEB_THROW(WrongVectorSizeException, getConfig().getKey(), values.size(), size);
        }
        std::vector<E> next(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i) {
            next[static_cast<std::size_t>(i)] = values[i];
        }
        Access::write(m_db, m_ident, next);
    }

    const DataBaseIdent& getIdent() const { return m_ident; }

private:
    std::shared_ptr<const DbVectorDatapointConfig> m_config;
    IZEBDataBase m_db;
    DataBaseIdent m_ident;
};

} // namespace zeb::datapoint::detail
