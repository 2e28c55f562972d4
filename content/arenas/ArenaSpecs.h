#pragma once
#include <string_view>
#include <vector>

#include "content/arenas/ArenaSpec.h"

namespace content {

// The seven derby arenas "Durby Mode0" to "Durby Mode6" and the free-drive arena "Free Mode".
struct ArenaSpecs {
    static std::vector<ArenaSpec> All();
    static ArenaSpec Named(std::string_view sceneName);
};

}  // namespace content
