/*
 * Translates between layer names and numbers through a fixed table whose index is the layer
 * number, and builds bit masks from names.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace eng {
namespace {
// Positions must agree with the constants in the header. Entries past the last initializer are
// empty, meaning unnamed.
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Ground", "IgnoreCollision", "", "",
    "Debris",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return std::string(kNames[static_cast<size_t>(layer)]);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names are skipped. "Ground" and "Debris" give 1<<8 | 1<<12 = 4352.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace eng
