#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/GroupConfig.h"

namespace zeb::datapoint {

// A group of datapoints. The datapoints are not owned by the group.
class IGroup {
public:
    // Thrown by getDatapoint for an index outside 0..size-1.
    using IndexFailure = zeb::assert::AssertIndexWithinBoundsFailure<std::int32_t>;

    virtual ~IGroup() = default;
    virtual const GroupConfig& getConfig() const = 0;
    // A datapoint already in the group is ignored.
    virtual void addDatapoint(Datapoint* datapoint) = 0;
    virtual std::int32_t getSize() const = 0;
    virtual Datapoint* getDatapoint(std::int32_t index) const = 0;

    // The names some callers use for the same operations.
    const GroupConfig& config() const { return getConfig(); }
    void add(Datapoint* datapoint) { addDatapoint(datapoint); }
    std::int32_t size() const { return getSize(); }
    Datapoint* at(std::int32_t index) const { return getDatapoint(index); }
};

} // namespace zeb::datapoint
