#pragma once

namespace content {

// "Sandbox": a few objects that move, spawn, wait and destroy, for the headless runner and demos.
void RegisterSandboxScene();

}  // namespace content
