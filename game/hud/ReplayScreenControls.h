#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The replay's buttons and keys: watch, save, pause, speeds, reverse, frame steps, camera, exit.
// In the race they use the race's playback speeds; in the viewer, any rate.
class ReplayScreenControls : public eng::Behaviour {
public:
    bool viewerKeys = false;      // the viewer's keyboard controls
    std::function<void()> quit;   // the viewer's Exit: the app ends
    eng::Ref<eng::Text> savedText, rateText;
    void Update() override;
    void ViewReplay();
    void SaveReplay();
    void Pause();
    void Faster();
    void Slower();
    void Reverse();
    void StepBack();
    void StepForward();
    void SwitchCamera();
    void Exit();
    static float FasterRate(float rate);  // the ladder 1/4 1/2 1 2 4, sign kept
    static float SlowerRate(float rate);
    static int ScrubFrame(float fraction, int totalFrames);
    static std::string RateText(float rate);  // "x1", "x0.25", "x-2", "PAUSED"

private:
    float pausedRate_ = 1;
    bool saved_ = false;
};

}  // namespace game
