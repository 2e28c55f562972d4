#pragma once
#include <string_view>
#include <vector>

#include "content/arenas/ArenaPlan.h"

namespace content {

// The seven derby arenas "Durby Mode0" to "Durby Mode6" and the free-drive arena "Free Mode".
struct ArenaPlans {
    static std::vector<ArenaPlan> All();
    static ArenaPlan Named(std::string_view sceneName);
};

}  // namespace content
