#include "Base/ZEBGeneral/Source/log/LogDatapointConfig.h"

namespace zeb::log {

LogDatapointConfig::LogDatapointConfig(const ZEBString& name)
    : zeb::datapoint::DatapointConfig(name, zeb::datapoint::DatapointConfig::kSingleValue) {}

// The virtual base is built by the most derived class, so it is copied here explicitly.
LogDatapointConfig::LogDatapointConfig(const LogDatapointConfig& other)
    : zeb::datapoint::DatapointConfig(other) {}

LogDatapointConfig* LogDatapointConfig::clone() const {
    return new LogDatapointConfig(*this);
}

} // namespace zeb::log
