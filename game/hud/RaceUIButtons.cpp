#include "game/hud/RaceUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RacePreferences.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {

namespace {

constexpr int kLastArena = 6;  // "Durby Mode0" .. "Durby Mode6"

void DesignEvent(const std::string& name) {
    if (RaceLinks::analytics) RaceLinks::analytics->DesignEvent(name);
}

bool RacePaused() {
    return RaceManager::instance && RaceManager::instance->raceState == RaceManager::RaceState::Paused;
}

std::string ActiveSceneName() {
    return eng::SceneManager::GetActiveScene().name();
}

// False, with one line in the log, for a name no scene answers to.
bool Loadable(const std::string& scene) {
    if (!eng::SceneManager::Resolve(scene).empty()) return true;
    eng::Log::Error("Scene '" + scene + "' is not registered; the race stays");
    return false;
}

void SetAlpha(eng::Image& image, float alpha) {
    eng::Color c = image.color();
    c.a = alpha;
    image.SetColor(c);
}

// A leave that cannot load gives the screen and the buttons back instead of leaving them dead.
void CallOffLeave(const eng::Ref<eng::Image>& fade, bool& leaving) {
    if (fade) SetAlpha(*fade, 0.0f);
    leaving = false;
}

}  // namespace

void RaceUI::StartCountDown(float time) {
    // The countdown is the race's own routine: a second press finds it running and is ignored.
    if (RaceManager* race = RaceManager::instance) race->StartRoutine(race->Countdown(time));
}

void RaceUI::PauseResume() {
    if (RaceManager* race = RaceManager::instance) race->PauseRace();
}

void RaceUI::Restart() {
    if (!BeginLeaving()) return;
    if (RacePaused()) PauseResume();
    PrepareToLeave();
    if (fadeOnExit && screenFade)
        StartRoutine(FadeInSequence(2.0f * fadeSpeed, ActiveSceneName()));
    else
        StartRoutine(ResetSequence());
}

void RaceUI::Exit() {
    if (!BeginLeaving()) return;
    if (ActiveSceneName() == "Free Mode" && RaceLinks::analytics)
        RaceLinks::analytics->ProgressionComplete("Free Mode", "");
    if (RacePaused()) PauseResume();
    PrepareToLeave();
    if (fadeOnExit && screenFade)
        StartRoutine(FadeInSequence(2.0f * fadeSpeed, menuScene));
    else
        StartRoutine(LoadSequence(menuScene));
}

void RaceUI::NextStadium() {
    if (!BeginLeaving()) return;
    if (RacePaused()) PauseResume();
    PrepareToLeave();
    // A stored arena outside the seven counts as the last one, so the button always leads somewhere.
    int level = eng::PreferenceStore::GetInt(RacePreferences::LevelInt, 0);
    if (level < 0 || level > kLastArena) level = kLastArena;
    const int next = level == kLastArena ? 0 : level + 1;
    // The next arena's own number, so its button leads on again rather than back into itself.
    eng::PreferenceStore::SetInt(RacePreferences::LevelInt, next);
    DesignEvent("Next Stadium");
    StartRoutine(LoadSequence("Durby Mode" + std::to_string(next)));
}

void RaceUI::GiveUp() {
    DesignEvent("Give up");
}

void RaceUI::Menu() {
    DesignEvent("Home");
}

void RaceUI::PauseDerby() {
    eng::Time::SetTimeScale(0.0f);
    eng::AudioListener::SetVolume(0.0f);
}

void RaceUI::ResumeDerby() {
    eng::Time::SetTimeScale(1.0f);
    eng::AudioListener::SetVolume(eng::PreferenceStore::GetFloat("MasterVolume", 1.0f));
}

void RaceUI::ReStartDerby() {
    if (!BeginLeaving()) return;
    PrepareToLeave();
    StartRoutine(FadeInSequence(2.0f * fadeSpeed, ActiveSceneName()));
}

void RaceUI::ScreenFadeOut(float speed) {
    // Only from a clear screen: a fade already under way (or a screen left dark) is not restarted.
    if (!screenFade || screenFade->color().a > 0.0f) return;
    StartRoutine(FadeOutSequence(speed));
}

void RaceUI::ScreenFadeIn(float speed, bool /*loadScene*/, const std::string& scene) {
    // The scene loads at the end of the fade whatever the flag says.
    if (!BeginLeaving()) return;
    PrepareToLeave();
    StartRoutine(FadeInSequence(speed, scene));
}

void RaceUI::LoadScene(const std::string& scene) {
    if (!BeginLeaving()) return;
    PrepareToLeave();
    StartRoutine(LoadSceneSequence(scene));
}

void RaceUI::PrepareToLeave() {
    // Fades and waits run on game time, and neither a stopped clock nor a muted listener may follow
    // the player into the next scene.
    eng::Time::SetTimeScale(1.0f);
    eng::AudioListener::SetVolume(eng::PreferenceStore::GetFloat("MasterVolume", 1.0f));
}

bool RaceUI::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void RaceUI::LoadWithLoadingScreen(const std::string& scene) {
    PrepareToLeave();
    if (!Loadable(scene)) return CallOffLeave(screenFade, leaving_);
    if (loadingScreen)
        loadingScreen(scene);
    else
        eng::SceneManager::LoadScene(scene);
}

eng::Routine RaceUI::FadeOutSequence(float speed) {
    if (!screenFade) co_return;
    SetAlpha(*screenFade, 1.0f);
    float alpha = 1.0f;
    while (alpha > 0.0f) {
        co_await eng::NextFrame{};
        // A leave takes the fade image over.
        if (!screenFade || leaving_) co_return;
        alpha = speed > 0.0f ? alpha - speed * eng::Time::deltaTime() : 0.0f;
        SetAlpha(*screenFade, std::max(alpha, 0.0f));
    }
}

eng::Routine RaceUI::FadeInSequence(float speed, std::string scene) {
    if (screenFade) {
        SetAlpha(*screenFade, 0.0f);
        float alpha = 0.0f;
        while (alpha < 1.0f) {
            co_await eng::NextFrame{};
            if (!screenFade) break;
            alpha = speed > 0.0f ? alpha + speed * eng::Time::deltaTime() : 1.0f;
            SetAlpha(*screenFade, std::min(alpha, 1.0f));
        }
    }
    co_await eng::NextFrame{};
    PrepareToLeave();
    if (!Loadable(scene)) {
        CallOffLeave(screenFade, leaving_);
        co_return;
    }
    if (loadingScreen)
        loadingScreen(scene);  // the bar takes over from the dark screen
    else
        eng::SceneManager::LoadScene(scene);  // straight in: the screen is already dark
}

eng::Routine RaceUI::LoadSequence(std::string scene) {
    co_await eng::WaitForSeconds{0.5f};
    LoadWithLoadingScreen(scene);
}

eng::Routine RaceUI::ResetSequence() {
    const std::string scene = ActiveSceneName();
    co_await eng::WaitForSecondsRealtime{0.5f};
    LoadWithLoadingScreen(scene);
}

eng::Routine RaceUI::LoadSceneSequence(std::string scene) {
    PrepareToLeave();
    std::shared_ptr<eng::AsyncOperation> load = eng::SceneManager::LoadSceneAsync(scene);
    if (!load) {  // logged by the scene manager
        CallOffLeave(screenFade, leaving_);
        co_return;
    }
    while (!load->isDone()) {
        if (loadingBar) loadingBar->SetValue(load->progress());
        co_await eng::NextFrame{};
    }
    if (loadingBar) loadingBar->SetValue(1.0f);
}

}  // namespace game
