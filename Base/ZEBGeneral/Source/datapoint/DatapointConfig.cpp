#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"

namespace zeb::datapoint {

namespace {
std::size_t combineHash(const std::string& name, std::int32_t qualifier) {
    std::size_t seed = std::hash<std::string>{}(name);
    seed ^= std::hash<std::int32_t>{}(qualifier) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    return seed;
}
} // namespace

DatapointKey::DatapointKey() : m_hash(combineHash(m_name, m_qualifier)) {}

DatapointKey::DatapointKey(const std::string& name, std::int32_t qualifier)
    : m_name(name), m_qualifier(qualifier), m_hash(combineHash(m_name, m_qualifier)) {}

bool DatapointKey::operator<(const DatapointKey& other) const {
    if (m_name != other.m_name) {
        return m_name < other.m_name;
    }
    return m_qualifier < other.m_qualifier;
}

DatapointConfig::DatapointConfig(const ZEBString& name, std::int32_t qualifier)
    : m_name(name), m_key(name.toStdString(), qualifier) {}

DatapointConfig* DatapointConfig::clone() const {
    return new DatapointConfig(*this);
}

VectorDatapointConfig::VectorDatapointConfig(const ZEBString& name) : DatapointConfig(name, kVector) {}

VectorDatapointConfig* VectorDatapointConfig::clone() const {
    return new VectorDatapointConfig(*this);
}

} // namespace zeb::datapoint
