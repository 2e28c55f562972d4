#pragma once
#include <cstdint>
#include <limits>

namespace game {

// Balances, cash and experience are 32-bit in the store; a sum past the range sticks at its end
// instead of wrapping round to a huge debt or fortune.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

inline int32_t SaturatingSub(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    if (difference > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (difference < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}

}  // namespace game
