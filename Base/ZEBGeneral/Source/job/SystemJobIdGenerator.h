#pragma once

#include <atomic>
#include <cstdint>

#include "Base/ZEBGeneral/Source/job/IJobSpooler.h"

namespace zeb::job {

// One counter for all spoolers of the process, so job ids are unique across them.
class SystemJobIdGenerator : public IJobIdGenerator {
public:
    static SystemJobIdGenerator& instance();

    // Counts from 0 and wraps after 2^32 ids.
    std::int32_t nextId() override {
        return static_cast<std::int32_t>(m_counter.fetch_add(1, std::memory_order_relaxed));
    }

private:
    SystemJobIdGenerator() = default;
    std::atomic<std::uint32_t> m_counter{0};
};

} // namespace zeb::job
