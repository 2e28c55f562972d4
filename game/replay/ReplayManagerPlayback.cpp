/*
 * Moves a played race through its frames by one of two clocks. At rate_ 1 PlayBack runs in the
 * physics step, advances CurrentFrame by PlaybackSpeed and applies a whole recorded frame. At
 * other rates Update runs cursor_ on real time, and ApplyCursor blends the two frames around it.
 * Seek and SetRate bring cursor_ and CurrentFrame together, so a change of clock goes on from the
 * same frame.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "game/replay/ReplayManager.h"

namespace game {

namespace {

// The viewer's rates: slow motion, fast forward and the same backwards; 0 holds the picture.
constexpr std::array<float, 11> kRates{-4.0f, -2.0f, -1.0f, -0.5f, -0.25f, 0.0f,
                                       0.25f, 0.5f,  1.0f,  2.0f,  4.0f};

// Snaps to the closest listed rate: 0.3 is 0.05 from 0.25 and 0.2 from 0.5, so it gives 0.25. On a
// tie the lower one stays, so 3 gives 2.
float NearestRate(float r) {
    // NaN or infinity would make every comparison below false and come out as -4.
    if (!std::isfinite(r)) return 0.0f;
    float best = kRates[0];
    for (float k : kRates)
        if (std::fabs(k - r) < std::fabs(best - r)) best = k;
    return best;
}

}  // namespace

void ReplayManager::Update() {
    if (replayState != ReplayState::Playing || rate_ == 1.0f || rate_ == 0.0f || totalFrames_ <= 0) return;
    const float step = eng::Time::fixedDeltaTime();
    if (step <= 0.0f) return;
    // Real seconds over the step length give frames: at rate 2, 0.01 s with a 0.02 s step moves
    // the cursor by one frame.
    cursor_ += static_cast<double>(rate_) * eng::Time::unscaledDeltaTime() / step;
    if (cursor_ >= totalFrames_ - 1) {
        // Sets the cursor to 0, so the ApplyCursor call below already shows the first frame.
        RestartReplay();
    } else if (cursor_ < 0.0) {
        cursor_ = 0.0;  // played backwards to the start: it stops there
        rate_ = 0.0f;
    }
    ApplyCursor();
}

// Toggles on PlaybackSpeed alone: pausing at speed 2 and pausing again resumes at 1, not 2.
void ReplayManager::PauseReplay() {
    if (PlaybackSpeed != 0) {
        PlaybackSpeed = 0;
        eng::Time::SetTimeScale(0.0f);
    } else {
        PlaybackSpeed = 1;
        eng::Time::SetTimeScale(1.0f);
    }
}

void ReplayManager::AdjustPlaybackSpeed(int s) {
    // Asking for the current speed again switches it off: at speed 2, a second 2 gives 1.
    PlaybackSpeed = s == PlaybackSpeed ? 1 : s;
    if (eng::Time::timeScale() < 1.0f) eng::Time::SetTimeScale(1.0f);
}

// Only moves the position; the caller applies the frame afterwards.
void ReplayManager::RestartReplay() {
    if (RaceLinks::screens) RaceLinks::screens->ScreenFadeOut(0.3f);
    ResetRaceValues();
    CurrentFrame = 0;
    cursor_ = 0.0;
}

void ReplayManager::Seek(int frame) {
    if (totalFrames_ <= 0) return;
    frame = std::clamp(frame, 0, totalFrames_ - 1);
    if (frame < CurrentFrame) ResetRaceValues();  // marks laid after this frame would be left lying
    if (rate_ == 1.0f) {
        // Placed at once, then the physical playback carries on from here.
        for (const Racer& r : racers)
            if (eng::GameObject* go = r.racer.get(); go && static_cast<size_t>(frame) < r.vehicleState.size())
                go->transform().SetPositionAndRotation(r.vehicleState[static_cast<size_t>(frame)].Position,
                                                       r.vehicleState[static_cast<size_t>(frame)].Rotation);
        ApplyFrame(frame, true);
    } else {
        ApplyFrame(frame, false);
    }
    // Set after the comparison above, which needs the old frame to see a step backwards.
    CurrentFrame = frame;
    cursor_ = frame;
    UpdatePercent();
}

void ReplayManager::StepFrames(int n) {
    // Overshooting is harmless, since Seek clamps: frame 5 with n = -10 ends at 0.
    Seek(CurrentFrame + n);
}

void ReplayManager::SetRate(float rate) {
    rate_ = NearestRate(rate);
    // The cursor starts on a whole frame, dropping any fraction left from the previous rate.
    cursor_ = CurrentFrame;
    eng::Time::SetTimeScale(1.0f);
    // A speed of 0 left by PauseReplay would hold physical playback on one frame.
    if (rate_ == 1.0f) PlaybackSpeed = 1;
}

void ReplayManager::PlayBack() {
    const int frames = totalFrames_;
    if (frames <= 0) return;
    CurrentFrame = std::clamp(CurrentFrame + PlaybackSpeed, 0, frames - 1);
    // Rewinding ends here: at speed -2, frame 4 leads to 2, the speed becomes 1 and the race plays
    // forwards again.
    if (CurrentFrame <= 2) AdjustPlaybackSpeed(1);
    // Reaching the last index starts the loop again instead of showing it: with 500 frames, that
    // is 499.
    if (CurrentFrame < frames - 1) {
        ApplyFrame(CurrentFrame, PlaybackSpeed == 1);
    } else {
        RestartReplay();  // once for everyone, then all start again together
        ApplyFrame(0, PlaybackSpeed == 1);
    }
    UpdatePercent();
}

// Puts every racer on one recorded frame without touching CurrentFrame; the callers keep that in
// step.
void ReplayManager::ApplyFrame(int frame, bool normalSpeed) {
    if (frame < 0) return;
    const size_t k = static_cast<size_t>(frame);
    for (size_t i = 0; i < racers.size() && i < parts_.size(); ++i) {
        Racer& r = racers[i];
        // A shorter list has nothing to show at this frame: the racer stays where it is.
        if (k >= r.vehicleState.size()) continue;
        eng::GameObject* go = r.racer.get();
        if (!go) continue;
        const VehicleState& state = r.vehicleState[k];
        if (eng::Rigidbody* body = parts_[i].rigid.get())
            VehicleStateIO::SetVehicleStateFromReplayFrame(*body, state, normalSpeed);
        else
            go->transform().SetPositionAndRotation(state.Position, state.Rotation);
        VehicleStateIO::WriteInputs(parts_[i], state, true);
        if (eng::Transform* chassis = r.motorbikeChassis.get(); chassis && k < r.motorbikeChassisState.size())
            VehicleStateIO::SetMotorbikeChassisRotation(*chassis, r.motorbikeChassisState[k].chassisRot);
    }
}

void ReplayManager::ApplyCursor() {
    const int frames = totalFrames_;
    if (frames <= 0) return;
    const double c = std::clamp(cursor_, 0.0, static_cast<double>(frames - 1));
    const int at = static_cast<int>(std::floor(c));
    // A cursor of 12.25 gives frame 12 and t = 0.25, a quarter of the way to frame 13.
    const float t = static_cast<float>(c - at);
    for (size_t i = 0; i < racers.size() && i < parts_.size(); ++i) {
        Racer& r = racers[i];
        eng::GameObject* go = r.racer.get();
        const size_t n = r.vehicleState.size();
        if (!go || static_cast<size_t>(at) >= n) continue;
        // On a racer's last state b equals a, so the blend stays on it and does not read past the
        // end.
        const size_t a = static_cast<size_t>(at), b = std::min(a + 1, n - 1);
        const VehicleState state = VehicleStateIO::Lerp(r.vehicleState[a], r.vehicleState[b], t);
        if (eng::Rigidbody* body = parts_[i].rigid.get())
            VehicleStateIO::SetVehicleStateFromReplayFrame(*body, state, false);
        else
            go->transform().SetPositionAndRotation(state.Position, state.Rotation);
        VehicleStateIO::WriteInputs(parts_[i], state, true);
        // The chassis list may be shorter than the states, or empty, so it has its own bound.
        const size_t m = r.motorbikeChassisState.size();
        if (eng::Transform* chassis = r.motorbikeChassis.get(); chassis && a < m)
            VehicleStateIO::SetMotorbikeChassisRotation(
                *chassis,
                eng::Quaternion::Slerp(r.motorbikeChassisState[a].chassisRot,
                                       r.motorbikeChassisState[std::min(a + 1, m - 1)].chassisRot, t));
    }
    CurrentFrame = at;
    UpdatePercent();
}

// A fraction, not a percentage: frame 250 of 500 gives 0.5. It stays below 1, as the last index is
// one less than the count.
void ReplayManager::UpdatePercent() {
    replayPercent_ =
        totalFrames_ > 0 ? static_cast<float>(CurrentFrame) / static_cast<float>(totalFrames_) : 0.0f;
}

}  // namespace game
