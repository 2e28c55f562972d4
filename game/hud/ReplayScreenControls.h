#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The replay's buttons and keys: watch, save, pause, speeds, reverse, frame steps, camera, exit.
// In the race they use the race's playback speeds; in the viewer, any rate.
class ReplayScreenControls : public eng::Behaviour {
public:
    bool viewerKeys = false;                           // the viewer's keyboard controls
    std::function<void()> quit;                        // the viewer's Exit: the app ends
    static inline std::function<void()> switchCamera;  // the scene's replay cameras, one after the other
    eng::Ref<eng::Text> savedText, rateText;
    eng::Ref<eng::GameObject> replayButtons;  // shown only while there is a recording to watch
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
    void RaceSpeed(int speed);            // the race's buttons: x2, x4, rewind (-2); the same again: x1
    void Restart();                       // from the first frame
    static float FasterRate(float rate);  // the ladder 1/4 1/2 1 2 4, sign kept
    static float SlowerRate(float rate);
    static int ScrubFrame(float fraction, int totalFrames);
    static std::string RateText(float rate);  // "x1", "x0.25", "x-2", "PAUSED"
    // "<track>-YYYYMMDD-HHMMSS.dbr" in UTC, the track reduced to a safe file name.
    static std::string ReplayFileName(std::string_view track, std::time_t when);

private:
    void ShowRate();
    float pausedRate_ = 1;
    bool saved_ = false;
    int raceFrames_ = -1;  // the recording saved_ belongs to
};

}  // namespace game
