#pragma once

#include <cstdint>

// An event or item number combined with an instance or index: number + index * 65536.
constexpr std::int32_t composeEventId(std::int32_t number, std::int32_t index) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) +
                                     static_cast<std::uint32_t>(index) * 65536u);
}
static_assert(composeEventId(7, 2) == 131079);
