#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DatapointImpl.h"

namespace zeb::datapoint::detail {

// How a value of type T is read from and written to a database item, and which item type
// holds it.
template <class T> struct DbValueAccess;

template <> struct DbValueAccess<std::int32_t> {
    static constexpr std::int32_t kType = DBT_LONG;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, std::int32_t& v) {
        bool ok = false;
        v = db.getLong(id, ok);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, std::int32_t v) {
        return db.setLong(id, v);
    }
};
template <> struct DbValueAccess<float> {
    static constexpr std::int32_t kType = DBT_FLOAT;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, float& v) {
        bool ok = false;
        v = static_cast<float>(db.getFloat(id, ok));
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, float v) { return db.setFloat(id, v); }
};
template <> struct DbValueAccess<bool> {
    static constexpr std::int32_t kType = DBT_BOOL;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, bool& v) {
        bool ok = false;
        v = db.getBool(id, ok);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, bool v) { return db.setBool(id, v); }
};
template <> struct DbValueAccess<ZEBString> {
    static constexpr std::int32_t kType = DBT_STRING;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, ZEBString& v) {
        bool ok = false;
        db.getString(id, ok, v);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, const ZEBString& v) {
        return db.setString(id, v);
    }
};
template <> struct DbValueAccess<ZEBStringUC> {
    static constexpr std::int32_t kType = DBT_WSTRING;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, ZEBStringUC& v) {
        bool ok = false;
        db.getWideString(id, ok, v);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, const ZEBStringUC& v) {
        return db.setWideString(id, v);
    }
};
template <> struct DbValueAccess<std::uint16_t> {
    static constexpr std::int32_t kType = DBT_WORD;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, std::uint16_t& v) {
        bool ok = false;
        v = db.getWord(id, ok);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, std::uint16_t v) {
        return db.setWord(id, v);
    }
};
template <> struct DbValueAccess<std::uint32_t> {
    static constexpr std::int32_t kType = DBT_DWORD;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, std::uint32_t& v) {
        bool ok = false;
        v = db.getDWord(id, ok);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, std::uint32_t v) {
        return db.setDWord(id, v);
    }
};
template <> struct DbValueAccess<double> {
    static constexpr std::int32_t kType = DBT_DOUBLE;
    static bool read(const IZEBDataBase& db, const DataBaseIdent& id, double& v) {
        bool ok = false;
        v = db.getDouble(id, ok);
        return ok;
    }
    static bool write(const IZEBDataBase& db, const DataBaseIdent& id, double v) {
        return db.setDouble(id, v);
    }
};

// The value a change notice carries, as T; texts carry none and are read from the item.
template <class T> bool valueFromNotice(const std::uint8_t* bytes, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = bytes[0] != 0;
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::memcpy(&value, bytes, sizeof(T));
        return true;
    } else {
        (void)bytes;
        (void)value;
        return false;
    }
}

// A datapoint of one element of a database item. Reads give the item's current value; set
// writes the item and notifies the subscribers once. The database's change notice that
// follows a write comes back through the server (valueReported) and notifies only when it
// brings a value other than the one last seen, so one set is one notification.
template <class I> class DbDatapoint : public DatapointImpl<I> {
public:
    using T = typename I::ValueType;
    using Access = DbValueAccess<T>;

    DbDatapoint(std::shared_ptr<const DbDatapointConfig> config, const IZEBDataBase& db)
        : DatapointImpl<I>(config, config->isIndexed()), m_db(db), m_ident(config->getIdent()) {
        Access::read(m_db, m_ident, m_lastSeen);
    }

    T get(T& value) const override {
        value = read();
        return value;
    }
    T get() const override { return read(); }

    void set(const T& value) override {
        if (!Access::write(m_db, m_ident, value)) {
            return; // refused (reported by the database): nothing changed, nobody told
        }
        {
            // The item may have clamped the value: remember what it holds.
            std::lock_guard<std::mutex> lock(m_lock);
            Access::read(m_db, m_ident, m_lastSeen);
        }
        this->notifySubscribers();
    }

    // The database reported the element's value (texts: reported a change; the text is read
    // from the item). Notifies when it differs from the value last seen.
    void valueReported(const std::uint8_t* bytes) {
        T value{};
        if (!valueFromNotice(bytes, value) && !Access::read(m_db, m_ident, value)) {
            return;
        }
        bool differs = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            differs = !(m_lastSeen == value);
            m_lastSeen = value;
        }
        if (differs) {
            this->notifySubscribers();
        }
    }

    const DataBaseIdent& getIdent() const { return m_ident; }

private:
    T read() const {
        T value{};
        Access::read(m_db, m_ident, value);
        return value;
    }

    IZEBDataBase m_db;
    DataBaseIdent m_ident;
    std::mutex m_lock;
    T m_lastSeen{};
};

} // namespace zeb::datapoint::detail
