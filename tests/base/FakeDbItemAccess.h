#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Base/Base/Source/DbItemAccess.h"

namespace zeb::test {

// A database stand-in: items are defined with a type and a name; reads and writes of an
// undefined item or of the wrong type fail as the real database's do. Every write is
// recorded in order, and writes to chosen ids can be made to fail.
class FakeDbItemAccess : public IDbItemAccess {
public:
    using Value = std::variant<std::int32_t, double, bool, std::string>;
    struct Write {
        std::int32_t id;
        std::int32_t unit;
        std::int32_t index;
        Value value;
    };

    void define(std::int32_t id, std::int32_t type, const char* name = "", Value start = std::int32_t{0}) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_types[id] = type;
        if (name[0] != '\0') {
            m_names[name] = id;
        }
        m_values[key(id, 0)] = start;
    }
    void set(std::int32_t id, std::int32_t index, Value value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[key(id, index)] = std::move(value);
    }
    void failWritesTo(std::int32_t id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failing[id] = true;
    }
    std::vector<Write> writes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }
    void clearWrites() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writes.clear();
    }
    // Waits (at most ms) until `count` writes have been made; false when they have not.
    bool waitForWrites(std::size_t count, int ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_writes.size() >= count; });
    }
    // Called (outside the lock) before each write is applied.
    std::function<void(const Write&)> onWrite;

    template <class T> T value(std::int32_t id, std::int32_t index = 0) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_values.find(key(id, index));
        if (found == m_values.end() || !std::holds_alternative<T>(found->second)) {
            return T{};
        }
        return std::get<T>(found->second);
    }

    std::int32_t getType(const DataBaseIdent& ident) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_types.find(ident.itemId());
        return found == m_types.end() ? -1 : found->second;
    }
    bool getLong(const DataBaseIdent& ident, std::int32_t& value) override {
        return get(ident, kLong, value);
    }
    bool getFloat(const DataBaseIdent& ident, double& value) override { return get(ident, kFloat, value); }
    bool getBool(const DataBaseIdent& ident, bool& value) override { return get(ident, kBool, value); }
    bool getString(const DataBaseIdent& ident, ZEBString& value) override {
        std::string text;
        if (!get(ident, kString, text)) {
            return false;
        }
        value = text.c_str();
        return true;
    }
    bool setLong(const DataBaseIdent& ident, std::int32_t value) override { return put(ident, kLong, value); }
    bool setFloat(const DataBaseIdent& ident, double value) override {
        return put(ident, kFloat, static_cast<double>(static_cast<float>(value)));
    }
    bool setBool(const DataBaseIdent& ident, bool value) override { return put(ident, kBool, value); }
    bool setString(const DataBaseIdent& ident, const ZEBString& value) override {
        return put(ident, kString, std::string(value.text()));
    }
    bool findItemId(const char* name, std::int32_t& id) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_names.find(name);
        if (found == m_names.end()) {
            return false;
        }
        id = found->second;
        return true;
    }

private:
    static std::pair<std::int32_t, std::int32_t> key(std::int32_t id, std::int32_t index) {
        return {id, index};
    }

    template <class T> bool get(const DataBaseIdent& ident, std::int32_t type, T& out) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto t = m_types.find(ident.itemId());
        if (t == m_types.end() || t->second != type) {
            return false;
        }
        const auto found = m_values.find(key(ident.itemId(), ident.index()));
        if (found == m_values.end() || !std::holds_alternative<T>(found->second)) {
            out = T{};
            return true;
        }
        out = std::get<T>(found->second);
        return true;
    }
    bool put(const DataBaseIdent& ident, std::int32_t type, Value value) {
        Write write{ident.itemId(), ident.unit(), ident.index(), value};
        if (onWrite) {
            onWrite(write);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto t = m_types.find(ident.itemId());
            if (t == m_types.end() || t->second != type || m_failing.count(ident.itemId()) != 0) {
                return false;
            }
            m_values[key(ident.itemId(), ident.index())] = value;
            m_writes.push_back(write);
        }
        m_cv.notify_all();
        return true;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::int32_t, std::int32_t> m_types;
    std::map<std::string, std::int32_t> m_names;
    std::map<std::pair<std::int32_t, std::int32_t>, Value> m_values;
    std::map<std::int32_t, bool> m_failing;
    std::vector<Write> m_writes;
};

} // namespace zeb::test
