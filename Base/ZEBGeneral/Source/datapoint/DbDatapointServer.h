#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/IDatapointServer.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DbDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DbVectorDatapoint.h"
#include "Base/ZEBGeneral/Source/mail/IMailHandler.h"

class ZEBMail;

namespace zeb::mail {
class IMailService;
}

namespace zeb::datapoint {

// One change notice of the database as the datapoint server needs it: the element, the
// item's value type and the value's bytes (little-endian from the first byte; none for
// texts).
struct DbOrderNotice {
    DataBaseIdent ident;
    std::int32_t type = DBT_UNKNOWN;
    std::uint8_t value[8] = {};
};

// Reads a change-notice mail. The mail's layout belongs to the node's database layer, which
// installs the reader; false when the mail is not a change notice or is malformed.
using DbOrderDecoder = bool (*)(const ZEBMail& mail, DbOrderNotice& notice);

namespace detail {

// The datapoints of one value kind I, by element. Datapoints are created on first request,
// subscribed at the database for the owner, and live as long as the table.
template <class I> class TypedDbDatapointProvider {
public:
    using Point = DbDatapoint<I>;

    TypedDbDatapointProvider(const IZEBDataBase& db, const ProcessIdent& owner) : m_db(db), m_owner(owner) {}
    ~TypedDbDatapointProvider() {
        for (auto& [key, points] : m_points) {
            for (auto& point : points) {
                m_db.unsubscribe(point->getIdent(), m_owner, 0);
            }
        }
    }

    // Null when the item does not exist or holds another kind of value.
    Point* get(const DbDatapointConfig& config) {
        const DataBaseIdent& ident = config.getIdent();
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto& points = m_points[{ident.itemId(), ident.index()}];
        for (auto& point : points) {
            if (point->getIdent().unit() == ident.unit()) {
                return point.get();
            }
        }
        if (m_db.getType(ident) != Point::Access::kType || !m_db.isValidIndex(ident)) {
            return nullptr;
        }
        auto shared = std::shared_ptr<const DbDatapointConfig>(config.clone());
        points.push_back(std::make_unique<Point>(shared, m_db));
        // Every change (and the current value at once) comes back as a notice to the owner.
        m_db.subscribe(ident, m_owner, false, true);
        return points.back().get();
    }

    // The existing datapoint of the element, or null. The notice's unit travels in 8 bits.
    Point* find(const DataBaseIdent& ident) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_points.find({ident.itemId(), ident.index()});
        if (it == m_points.end()) {
            return nullptr;
        }
        for (auto& point : it->second) {
            const DataBaseIdent& own = point->getIdent();
            if (own == ident || ((own.unit() ^ ident.unit()) & 0xFF) == 0) {
                return point.get();
            }
        }
        return nullptr;
    }

private:
    IZEBDataBase m_db;
    ProcessIdent m_owner;
    // Recursive: a database that reports a change at once (from within subscribe) may come
    // back into find on the same thread.
    std::recursive_mutex m_lock;
    // (item id, index) -> the datapoints of that element on the units asked for.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::unique_ptr<Point>>> m_points;
};

// The whole-item datapoints of one element kind I, by item and unit; created on first
// request and living as long as the table.
template <class I> class TypedDbVectorProvider {
public:
    using Point = DbVectorDatapoint<I>;

    explicit TypedDbVectorProvider(const IZEBDataBase& db) : m_db(db) {}

    // Null when the item does not exist or holds another kind of value.
    Point* get(const DbVectorDatapointConfig& config) {
        std::lock_guard<std::mutex> lock(m_lock);
        const std::pair<std::int32_t, std::int32_t> key{config.getItemId(), config.getNode()};
        auto it = m_points.find(key);
        if (it != m_points.end()) {
            return it->second.get();
        }
        if (m_db.getType(DataBaseIdent(config.getItemId(), config.getNode(), 0)) != Point::Access::kType) {
            return nullptr;
        }
        auto point =
            std::make_unique<Point>(std::shared_ptr<const DbVectorDatapointConfig>(config.clone()), m_db);
        return m_points.emplace(key, std::move(point)).first->second.get();
    }

private:
    IZEBDataBase m_db;
    std::mutex m_lock;
    std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<Point>> m_points;
};

} // namespace detail

// A datapoint server over database items: for a DbDatapointConfig it gives the datapoint of
// that item element, created on first request and shared afterwards, owned by the server.
// A DbVectorDatapointConfig gives the whole item as a vector datapoint in the same way.
// A missing item (or one of another value kind) gives null; other configurations fail.
//
// Changes made in the database reach the datapoints as change notices to the owner process.
// With a mail service, the server takes those mails itself in the service's context;
// without one, the owner hands each notice to handleOrder, which notifies at once on the
// calling thread.
class DbDatapointServer : public IDatapointServer, private zeb::mail::IMailHandler {
public:
    DbDatapointServer(const IZEBDataBase& db, const ProcessIdent& owner,
                      zeb::mail::IMailService* mailService = nullptr);
    ~DbDatapointServer() override;
    DbDatapointServer(const DbDatapointServer&) = delete;
    DbDatapointServer& operator=(const DbDatapointServer&) = delete;

    // The reader of change-notice mails used by every server with a mail service.
    static void setOrderDecoder(DbOrderDecoder decoder);
    static DbOrderDecoder getOrderDecoder();

    bool supportsGroup(const GroupConfig& config) const override;
    bool supports(const DatapointConfig& config) const override;

    LongDatapoint* getLong(const DatapointConfig& config) override;
    FloatDatapoint* getFloat(const DatapointConfig& config) override;
    BoolDatapoint* getBool(const DatapointConfig& config) override;
    StringDatapoint* getString(const DatapointConfig& config) override;
    StringUCDatapoint* getStringUC(const DatapointConfig& config) override;
    WordDatapoint* getWord(const DatapointConfig& config) override;
    DWordDatapoint* getDWord(const DatapointConfig& config) override;
    DoubleDatapoint* getDouble(const DatapointConfig& config) override;

    // Whole items, for a DbVectorDatapointConfig.
    LongVectorDatapoint* getLongVector(const VectorDatapointConfig& config) override;
    FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig& config) override;
    BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig& config) override;
    WordVectorDatapoint* getWordVector(const VectorDatapointConfig& config) override;
    DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig& config) override;
    DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig& config) override;

    IGroup* getGroup(const GroupConfig& config) override;

    // A change notice: the datapoint of that element (when one was asked for) takes the
    // value and notifies when it differs from the one it last saw. Types outside 0..7 are
    // ignored.
    void handleOrder(const DbOrderNotice& notice);
    // The same for the database layer's own order object (anything with getIdent(),
    // valueType() and valueBytes()).
    template <class Order> void handleOrder(const Order& order) {
        DbOrderNotice notice;
        notice.ident = order.getIdent();
        notice.type = order.valueType();
        std::memcpy(notice.value, order.valueBytes(), sizeof notice.value);
        handleOrder(notice);
    }

    const ProcessIdent& getOwner() const { return m_owner; }

private:
    bool handleMail(zeb::mail::MailEvent& event) override;
    const DbDatapointConfig& checked(const DatapointConfig& config) const;
    const DbVectorDatapointConfig& checkedVector(const VectorDatapointConfig& config) const;

    IZEBDataBase m_db;
    ProcessIdent m_owner;
    zeb::mail::IMailService* m_mailService;
    detail::TypedDbDatapointProvider<LongDatapoint> m_longs;
    detail::TypedDbDatapointProvider<FloatDatapoint> m_floats;
    detail::TypedDbDatapointProvider<BoolDatapoint> m_bools;
    detail::TypedDbDatapointProvider<StringDatapoint> m_strings;
    detail::TypedDbDatapointProvider<StringUCDatapoint> m_wideStrings;
    detail::TypedDbDatapointProvider<WordDatapoint> m_words;
    detail::TypedDbDatapointProvider<DWordDatapoint> m_dwords;
    detail::TypedDbDatapointProvider<DoubleDatapoint> m_doubles;
    detail::TypedDbVectorProvider<LongVectorDatapoint> m_longVectors;
    detail::TypedDbVectorProvider<FloatVectorDatapoint> m_floatVectors;
    detail::TypedDbVectorProvider<BoolVectorDatapoint> m_boolVectors;
    detail::TypedDbVectorProvider<WordVectorDatapoint> m_wordVectors;
    detail::TypedDbVectorProvider<DWordVectorDatapoint> m_dwordVectors;
    detail::TypedDbVectorProvider<DoubleVectorDatapoint> m_doubleVectors;
};

} // namespace zeb::datapoint
