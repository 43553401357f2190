#pragma once

// The string-keyed property bag from which builders take their collaborators and settings.

#include <any>
#include <map>
#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::util {

class PropertySet {
public:
    // Stores a copy, replacing an older value of the key.
    template <class T> void set(const std::string& key, const T& value) { m_values[key] = value; }

    // NoSuchPropertyException for a missing key, BadPropertyTypeException for a value of
    // another type.
    template <class T> const T& get(const std::string& key) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            throw NoSuchPropertyException(__FILE__, __LINE__, key);
        }
        const T* value = std::any_cast<T>(&it->second);
        if (value == nullptr) {
            throw BadPropertyTypeException(__FILE__, __LINE__, key, typeid(T), it->second.type());
        }
        return *value;
    }

    bool contains(const std::string& key) const { return m_values.count(key) != 0; }

private:
    std::map<std::string, std::any> m_values;
};

} // namespace zeb::util
