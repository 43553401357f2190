#pragma once

#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/GroupConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/IGroup.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"

namespace zeb::datapoint {

// Creates or finds datapoints and groups for configurations. The configuration is only read
// during the call (callers pass temporaries). Whether the caller or the server owns what is
// returned is each server's rule; a server that has no datapoint for a configuration of its
// own kind may return null, a configuration of a foreign kind fails.
class IDatapointServer {
public:
    virtual ~IDatapointServer() = default;

    virtual bool supportsGroup(const GroupConfig& config) const = 0;
    virtual bool supports(const DatapointConfig& config) const = 0;

    virtual LongDatapoint* getLong(const DatapointConfig& config) = 0;
    virtual FloatDatapoint* getFloat(const DatapointConfig& config) = 0;
    virtual BoolDatapoint* getBool(const DatapointConfig& config) = 0;
    virtual StringDatapoint* getString(const DatapointConfig& config) = 0;
    virtual StringUCDatapoint* getStringUC(const DatapointConfig& config) = 0;
    virtual WordDatapoint* getWord(const DatapointConfig& config) = 0;
    virtual DWordDatapoint* getDWord(const DatapointConfig& config) = 0;
    virtual DoubleDatapoint* getDouble(const DatapointConfig& config) = 0;

    virtual LongVectorDatapoint* getLongVector(const VectorDatapointConfig& config) = 0;
    virtual FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig& config) = 0;
    virtual BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig& config) = 0;
    virtual WordVectorDatapoint* getWordVector(const VectorDatapointConfig& config) = 0;
    virtual DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig& config) = 0;
    virtual DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig& config) = 0;

    virtual IGroup* getGroup(const GroupConfig& config) = 0;
};

} // namespace zeb::datapoint
