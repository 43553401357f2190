#pragma once

#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::datapoint {

// Configuration of a datapoint group; derived forms (log groups, ...) select the server.
class GroupConfig {
public:
    explicit GroupConfig(const ZEBString& name) : m_name(name) {}
    GroupConfig(const GroupConfig& other) = default;
    GroupConfig& operator=(const GroupConfig& other) = default;
    virtual ~GroupConfig() = default;

    // A copy of the most derived configuration, owned by the caller.
    virtual GroupConfig* clone() const { return new GroupConfig(*this); }

    const ZEBString& getName() const { return m_name; }

private:
    ZEBString m_name;
};

} // namespace zeb::datapoint
