/*
 * Turns replay buttons and keys into calls on the shared ReplayManager. Most actions branch on
 * viewerKeys: the viewer reads and sets a float rate along a ladder, while the race passes whole
 * speeds through RaceSpeed to AdjustPlaybackSpeed. Update refreshes the button row and the rate
 * text first, then polls keys in the viewer only. While the viewer is paused the rate is 0 and the
 * rate to resume with waits in pausedRate_, so speed and direction changes made then show up at
 * the next Pause.
 */
#include "game/hud/ReplayScreenControls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Format.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"

namespace game {

namespace {

// Must stay in ascending order: FasterRate takes the first larger step from the front, SlowerRate
// the first smaller one from the back.
constexpr std::array<float, 5> kLadder{0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
constexpr int kSeekFrames = 250;  // 5 s of steps

ReplayManager* Replay() {
    return ReplayManager::instance;
}

}  // namespace

float ReplayScreenControls::FasterRate(float rate) {
    if (rate == 0) return 1;
    // The ladder holds sizes only, so the sign is taken off and put back: -1 made faster is -2,
    // still in reverse.
    const float sign = rate < 0 ? -1.0f : 1.0f, size = std::fabs(rate);
    // The small margin keeps a rate that sits on a step from matching that same step through
    // rounding: 1 goes on to 2, and 3 would go to 4.
    for (float step : kLadder)
        if (step > size + 1e-4f) return sign * step;
    return sign * kLadder.back();
}

float ReplayScreenControls::SlowerRate(float rate) {
    if (rate == 0) return 1;
    const float sign = rate < 0 ? -1.0f : 1.0f, size = std::fabs(rate);
    // From 2 this finds 1. At 0.25 nothing is smaller and the result stays 0.25, so slowing down
    // never pauses or turns the direction.
    for (auto it = kLadder.rbegin(); it != kLadder.rend(); ++it)
        if (*it < size - 1e-4f) return sign * *it;
    return sign * kLadder.front();
}

int ReplayScreenControls::ScrubFrame(float fraction, int totalFrames) {
    // Written as a negated test so that NaN also ends up at frame 0.
    if (totalFrames <= 1 || !(fraction > 0)) return 0;
    fraction = std::min(fraction, 1.0f);
    // Scaled by the last index, not the count, so 1.0 gives a frame that exists: with 101 frames,
    // 0.5 gives 50 and 1.0 gives 100.
    return static_cast<int>(std::lround(static_cast<double>(fraction) * (totalFrames - 1)));
}

std::string ReplayScreenControls::RateText(float rate) {
    if (rate == 0) return "PAUSED";
    return "x" + eng::Format::Float(rate);
}

std::string ReplayScreenControls::ReplayFileName(std::string_view track, std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return ReplayFile::SafeName(track) + "-" + stamp + ".dbr";
}

void ReplayScreenControls::ShowRate() {
    ReplayManager* r = Replay();
    if (!rateText || !r) return;
    float rate = viewerKeys ? r->rate() : static_cast<float>(r->PlaybackSpeed);
    std::string text = RateText(rate);
    // This runs every frame, so the widget is only touched when the wording changes.
    if (rateText->text() != text) rateText->SetText(text);
}

void ReplayScreenControls::Update() {
    if (eng::GameObject* row = replayButtons.get()) {
        // A time trial records nothing: no replay to watch or save.
        const bool any = Replay() && Replay()->TotalFrames() > 0;
        if (row->activeSelf() != any) row->SetActive(any);
    }
    ShowRate();
    if (!viewerKeys || !Replay()) return;
    using eng::Input;
    using K = eng::KeyCode;
    ReplayManager& r = *Replay();
    // Read before the keys are handled. With Space and an arrow in the same frame the arrow
    // follows the state before Space, and StepBack and StepForward test the rate again themselves.
    const bool paused = r.rate() == 0;
    if (Input::GetKeyDown(K::Space)) Pause();
    if (Input::GetKeyDown(K::LeftArrow)) {
        if (paused)
            StepBack();
        else
            r.StepFrames(-kSeekFrames);
    }
    if (Input::GetKeyDown(K::RightArrow)) {
        if (paused)
            StepForward();
        else
            r.StepFrames(kSeekFrames);
    }
    if (Input::GetKeyDown(K::UpArrow)) Faster();
    if (Input::GetKeyDown(K::DownArrow)) Slower();
    if (Input::GetKeyDown(K::R)) Reverse();
    if (Input::GetKeyDown(K::Home)) Restart();
    if (Input::GetKeyDown(K::C)) SwitchCamera();
    if (Input::GetKeyDown(K::Escape)) Exit();
}

void ReplayScreenControls::ViewReplay() {
    if (ReplayManager* r = Replay()) r->ViewReplay();
}

void ReplayScreenControls::SaveReplay() {
    ReplayManager* r = Replay();
    if (!r) return;
    // One file per race: a second press only says it is done.
    if (saved_ && raceFrames_ == r->TotalFrames()) {
        // The frame count identifies the recording, so one that has grown since the last save gets
        // a new file.
        if (savedText) savedText->SetText("Saved");
        return;
    }
    std::string why;
    std::filesystem::path folder = ReplayFile::DataFolder();
    bool ok = false;
    std::filesystem::path file;
    if (folder.empty()) {
        why = "no data folder";
    } else if (r->TotalFrames() <= 0) {
        why = "nothing recorded";
    } else {
        // The recording's own track name goes into the file name; the active scene's name only
        // fills in when it is empty.
        ReplayData data = r->Snapshot();
        std::string track = data.header.track;
        if (track.empty()) track = eng::SceneManager::GetActiveScene().name();
        file = folder / "replays" / ReplayFileName(track, std::time(nullptr));
        ok = ReplayFile::Save(file, data, ReplayFile::Kind::Replay, why);
    }
    if (ok) {
        std::error_code ec;
        // The error_code form does not throw: if the size can't be read the log says 0 bytes, but
        // the save still counts.
        const auto bytes = std::filesystem::file_size(file, ec);
        eng::Log::Info("Replay saved: " + file.string() + " (" + std::to_string(ec ? 0 : bytes) + " bytes)");
        // Set only on success, so a failed save can be tried again.
        saved_ = true;
        raceFrames_ = r->TotalFrames();
    } else {
        eng::Log::Warning("Replay not saved: " + why);
    }
    if (savedText) savedText->SetText(ok ? "Saved" : "Not saved");
}

void ReplayScreenControls::Pause() {
    ReplayManager* r = Replay();
    if (!r) return;
    if (!viewerKeys) {
        r->PauseReplay();
    } else if (r->rate() != 0) {
        // Kept with its sign, so a replay paused while running backwards resumes backwards.
        pausedRate_ = r->rate();
        r->SetRate(0);
    } else {
        r->SetRate(pausedRate_ != 0 ? pausedRate_ : 1.0f);
    }
    ShowRate();
}

void ReplayScreenControls::Faster() {
    ReplayManager* r = Replay();
    if (!r) return;
    if (!viewerKeys) {
        // Any speed below 2, rewind included, goes to 2; from 2 upwards it goes to 4.
        RaceSpeed(r->PlaybackSpeed >= 2 ? 4 : 2);
        return;
    }
    if (r->rate() == 0)
        pausedRate_ = FasterRate(pausedRate_);
    else
        r->SetRate(FasterRate(r->rate()));
    ShowRate();
}

void ReplayScreenControls::Slower() {
    ReplayManager* r = Replay();
    if (!r) return;
    if (!viewerKeys) {
        // Only 4 steps down to 2; every other speed, rewind included, goes to 1.
        RaceSpeed(r->PlaybackSpeed == 4 ? 2 : 1);
        return;
    }
    if (r->rate() == 0)
        pausedRate_ = SlowerRate(pausedRate_);
    else
        r->SetRate(SlowerRate(r->rate()));
    ShowRate();
}

void ReplayScreenControls::Reverse() {
    ReplayManager* r = Replay();
    if (!r) return;
    if (!viewerKeys) {
        RaceSpeed(-2);
        return;
    }
    if (r->rate() == 0)
        pausedRate_ = -pausedRate_;
    else
        r->SetRate(-r->rate());
    ShowRate();
}

void ReplayScreenControls::StepBack() {
    ReplayManager* r = Replay();
    // Single steps work only in a paused viewer; in the race or during playback the call does
    // nothing.
    if (r && viewerKeys && r->rate() == 0) r->StepFrames(-1);
}

void ReplayScreenControls::StepForward() {
    ReplayManager* r = Replay();
    if (r && viewerKeys && r->rate() == 0) r->StepFrames(1);
}

void ReplayScreenControls::SwitchCamera() {
    // Calling an empty std::function throws, so it is tested first, as quit is in Exit.
    if (switchCamera) switchCamera();
}

void ReplayScreenControls::Exit() {
    if (viewerKeys) {
        if (quit) quit();
        return;
    }
    if (ReplayManager* r = Replay()) r->ExitReplay();
}

void ReplayScreenControls::RaceSpeed(int speed) {
    ReplayManager* r = Replay();
    if (!r) return;
    r->AdjustPlaybackSpeed(speed);
    ShowRate();
}

void ReplayScreenControls::Restart() {
    ReplayManager* r = Replay();
    if (!r) return;
    // The viewer only moves to frame 0 and leaves the rate alone; the race leaves the whole
    // restart to the manager.
    if (viewerKeys)
        r->Seek(0);
    else
        r->RestartReplay();
}

}  // namespace game
