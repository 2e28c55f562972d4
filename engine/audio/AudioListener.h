#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Where the player hears from (usually on the camera). The most recently enabled listener is the
// active one. The global volume scales everything heard; pause and settings set it.
class AudioListener : public Behaviour {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Behaviour(other) {}

    // Global volume 0..1 of the current engine's audio (1 with no engine).
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
