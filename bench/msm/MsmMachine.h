// The reference machine written with Boost.MSM, behind a plain interface so that the
// benchmark itself can stay in C++20 while this machine is compiled as C++17.
#pragma once

#include <cstdint>
#include <memory>

namespace msmbench {

struct MsmCounters {
    std::uint64_t entries = 0;
    std::uint64_t exits = 0;
    std::uint64_t actions = 0;
    std::uint64_t pings = 0;
};

class MsmMachine {
public:
    MsmMachine();
    ~MsmMachine();
    // Dispatches `count` pairs of one Toggle and one Ping.
    void run(std::uint64_t count);
    MsmCounters counters() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace msmbench
