#pragma once
#include "engine/app/Application.h"

namespace eng {

// Runs the game in a window until it is closed (or writes a screenshot with --screenshot).
// Returns the exit status.
int RunWindowed(const AppOptions& options);

}  // namespace eng
