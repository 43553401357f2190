#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"

#include <typeinfo>

#include "Base/ZEBGeneral/Source/datapoint/GroupConfig.h"

namespace zeb::datapoint {

using zeb::exception::BaseException;
using zeb::exception::MessageBuilder;

DatapointException::DatapointException(const char* file, int line, const DatapointKey& key)
    : BaseException(file, line, ""), m_key(key) {}

void DatapointException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
}

NotSupportedConfigException::NotSupportedConfigException(const char* file, int line,
                                                         const DatapointConfig& config)
    : BaseException(file, line, ""), DatapointException(file, line, config.getKey()),
      m_typeName(zeb::exception::readableTypeName(typeid(config))) {}

NotSupportedConfigException::NotSupportedConfigException(const char* file, int line,
                                                         const GroupConfig& config)
    : BaseException(file, line, ""),
      DatapointException(file, line,
                         DatapointKey(config.getName().toStdString(), DatapointConfig::kSingleValue)),
      m_typeName(zeb::exception::readableTypeName(typeid(config))) {}

void NotSupportedConfigException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << "Configuration type \"" << m_typeName << "\" is not supported by this server.";
}

WrongVectorSizeException::WrongVectorSizeException(const char* file, int line, const DatapointKey& key,
                                                   std::int32_t givenSize, std::int32_t expectedSize)
    : BaseException(file, line, ""), DatapointException(file, line, key), m_givenSize(givenSize),
      m_expectedSize(expectedSize) {}

void WrongVectorSizeException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " Bad vector size " << static_cast<int>(m_givenSize)
            << " (expected size = " << static_cast<int>(m_expectedSize) << ").";
}

} // namespace zeb::datapoint
