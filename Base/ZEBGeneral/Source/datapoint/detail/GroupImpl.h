#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/IGroup.h"

namespace zeb::datapoint::detail {

// Implementation of a group interface I: an own copy of the configuration and the
// datapoints in the order they were added (not owned).
template <class I = IGroup> class GroupImpl : public I {
public:
    explicit GroupImpl(const GroupConfig& config) : m_config(config.clone()) {}

    const GroupConfig& getConfig() const override { return *m_config; }
    void addDatapoint(Datapoint* datapoint) override {
        ZEB_REQUIRE_NOT_NULL(datapoint);
        if (std::find(m_datapoints.begin(), m_datapoints.end(), datapoint) != m_datapoints.end()) {
            return;
        }
        m_datapoints.push_back(datapoint);
        onDatapointAdded(*datapoint);
    }
    std::int32_t getSize() const override { return static_cast<std::int32_t>(m_datapoints.size()); }
    Datapoint* getDatapoint(std::int32_t index) const override {
        zeb::assert::assertIndexWithinBounds<std::int32_t>(index, 0, getSize(), "index", __FILE__, __LINE__);
        return m_datapoints[static_cast<std::size_t>(index)];
    }

protected:
    // Called after a datapoint joined the group.
    virtual void onDatapointAdded(Datapoint& datapoint) { static_cast<void>(datapoint); }

private:
    std::vector<Datapoint*> m_datapoints;
    std::unique_ptr<GroupConfig> m_config;
};

} // namespace zeb::datapoint::detail
