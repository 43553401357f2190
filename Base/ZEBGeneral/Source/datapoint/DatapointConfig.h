#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::datapoint {

// Identity of a datapoint configuration: its name and a qualifier (0 single value, -1
// vector). The hash is computed once, since keys are looked up far more often than built.
class DatapointKey {
public:
    DatapointKey();
    DatapointKey(const std::string& name, std::int32_t qualifier);

    const std::string& getName() const { return m_name; }
    std::int32_t getQualifier() const { return m_qualifier; }
    std::size_t getHash() const { return m_hash; }

    bool operator==(const DatapointKey& other) const {
        return m_hash == other.m_hash && m_qualifier == other.m_qualifier && m_name == other.m_name;
    }
    bool operator!=(const DatapointKey& other) const { return !(*this == other); }
    bool operator<(const DatapointKey& other) const;

private:
    std::string m_name;
    std::int32_t m_qualifier = 0;
    std::size_t m_hash = 0;
};

// What a datapoint server needs to find or create a datapoint. Derived configurations select
// the kind of datapoint and thereby the server that accepts it.
class DatapointConfig {
public:
    static constexpr std::int32_t kSingleValue = 0;
    static constexpr std::int32_t kVector = -1;

    explicit DatapointConfig(const ZEBString& name, std::int32_t qualifier = kSingleValue);
    DatapointConfig(const DatapointConfig& other) = default;
    DatapointConfig& operator=(const DatapointConfig& other) = default;
    virtual ~DatapointConfig() = default;

    // A copy of the most derived configuration, owned by the caller.
    virtual DatapointConfig* clone() const;
    virtual const DatapointKey& getKey() const { return m_key; }

    const DatapointKey& key() const { return getKey(); }
    const ZEBString& getName() const { return m_name; }

private:
    ZEBString m_name;
    DatapointKey m_key;
};

// Configuration of a vector datapoint. The element count comes from derived configurations;
// DatapointConfig is a virtual base so that a configuration may be both a vector and some
// server's own kind.
class VectorDatapointConfig : public virtual DatapointConfig {
public:
    explicit VectorDatapointConfig(const ZEBString& name);
    VectorDatapointConfig(const VectorDatapointConfig& other) = default;

    VectorDatapointConfig* clone() const override;
};

} // namespace zeb::datapoint

template <> struct std::hash<zeb::datapoint::DatapointKey> {
    std::size_t operator()(const zeb::datapoint::DatapointKey& key) const noexcept { return key.getHash(); }
};
