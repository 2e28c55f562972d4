#pragma once

namespace content {

// The persistent services every start needs (profile, managers, audio, loading screen), each made
// only when absent, so any scene may be the first one.
struct GameServices {
    static void Ensure();
};

}  // namespace content
