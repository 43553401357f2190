#pragma once

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"

namespace zeb::log {

// The configuration of the datapoints of the data-logging library and of the active contexts'
// own datapoints: nothing but the name of a single-value datapoint.
class LogDatapointConfig : public virtual zeb::datapoint::DatapointConfig {
public:
    explicit LogDatapointConfig(const ZEBString& name);
    LogDatapointConfig(const LogDatapointConfig& other);
    ~LogDatapointConfig() override = default;

    // A new copy owned by the caller.
    LogDatapointConfig* clone() const override;
};

} // namespace zeb::log
