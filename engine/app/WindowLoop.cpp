#include "engine/app/WindowLoop.h"

#include <cstdio>

namespace eng {

int RunWindowed(const AppOptions&) {
    std::fprintf(stderr, "dustbowl: the game window is not built yet; run with --headless\n");
    return 0;
}

}  // namespace eng
