#pragma once

#include <cstdint>

// A small, well-mixed 64-bit number sequence (splitmix64) for tables that are built at compile
// time and need no secrecy. Advances state and gives the next value.
constexpr std::uint64_t splitMix64Next(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
