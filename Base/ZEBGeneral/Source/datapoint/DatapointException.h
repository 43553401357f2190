#pragma once

#include <cstdint>
#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"

namespace zeb::datapoint {

class GroupConfig;

// Base of the datapoint layer's exceptions; describes itself by its location alone.
class DatapointException : public virtual zeb::exception::BaseException {
public:
    DatapointException(const char* file, int line, const DatapointKey& key);
    void describe(zeb::exception::MessageBuilder& builder) const override;

    const DatapointKey& getKey() const { return m_key; }

private:
    DatapointKey m_key;
};

// A configuration of a kind that no server (or not this server) handles.
class NotSupportedConfigException : public DatapointException {
public:
    NotSupportedConfigException(const char* file, int line, const DatapointConfig& config);
    // Groups have no datapoint key: the key carries the group's name.
    NotSupportedConfigException(const char* file, int line, const GroupConfig& config);
    void describe(zeb::exception::MessageBuilder& builder) const override;

    const std::string& getConfigTypeName() const { return m_typeName; }

private:
    std::string m_typeName;
};

class WrongVectorSizeException : public DatapointException {
public:
    WrongVectorSizeException(const char* file, int line, const DatapointKey& key, std::int32_t givenSize,
                             std::int32_t expectedSize);
    void describe(zeb::exception::MessageBuilder& builder) const override;

    std::int32_t getGivenSize() const { return m_givenSize; }
    std::int32_t getExpectedSize() const { return m_expectedSize; }

private:
    std::int32_t m_givenSize;
    std::int32_t m_expectedSize;
};

} // namespace zeb::datapoint
