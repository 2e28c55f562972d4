#include "game/ui/LoadingScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
// Set up with the program's statics, so the start-up figure counts the whole start.
const auto programStart = std::chrono::steady_clock::now();
}  // namespace

bool LoadingScreen::LoadLevel(const std::string& scene) {
    const std::string name = eng::SceneManager::Resolve(scene);
    LoadingScreen* self = instance;
    if (!self) {
        eng::SceneManager::LoadScene(scene);  // logs an unknown name
        return !name.empty();
    }
    if (self->running_) return false;  // one load at a time; the first one asked wins
    if (name.empty()) {
        eng::SceneManager::LoadScene(scene);  // the engine's line for an unknown name
        return false;
    }
    if (self->op_ && self->scene_ != name) {
        self->op_->Cancel();  // a preparation for somewhere else
        self->op_.reset();
    }
    if (!self->op_) {
        self->op_ = eng::SceneManager::LoadSceneAsync(name);
        if (!self->op_) return false;
        self->scene_ = name;
    }
    self->running_ = true;
    self->StartRoutine(self->Run(name));
    return true;
}

void LoadingScreen::Preload(const std::string& scene) {
    LoadingScreen* self = instance;
    if (!self || self->running_ || self->op_) return;
    const std::string name = eng::SceneManager::Resolve(scene);
    if (name.empty()) return;
    self->op_ = eng::SceneManager::LoadSceneAsync(name);
    if (!self->op_) return;
    self->op_->allowSceneActivation = false;
    self->scene_ = name;
}

bool LoadingScreen::loading() const {
    return running_;
}

float LoadingScreen::shownFraction() const {
    return fraction_;
}

int LoadingScreen::loadsShown() const {
    return shown_;
}

void LoadingScreen::Awake() {
    if (instance && instance != this) {
        eng::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    eng::DontDestroyOnLoad(&gameObject());
    if (auto* p = panel.get()) {
        eng::DontDestroyOnLoad(p);
        p->SetActive(false);
    }
}

void LoadingScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LoadingScreen::Show(float fraction) {
    fraction_ = std::clamp(fraction, 0.0f, 1.0f);
    if (auto* b = bar.get()) b->SetFillAmount(fraction_);
    const int shown = static_cast<int>(std::floor(fraction_ * 100.0f));
    if (shown == percentShown_) return;
    percentShown_ = shown;
    if (auto* p = percent.get()) p->SetText(std::to_string(shown) + "%");
}

eng::Routine LoadingScreen::Run(std::string scene) {
    // A stopped clock or a muted listener must not follow the player into the next scene.
    eng::Time::SetTimeScale(1.0f);
    eng::AudioListener::SetVolume(eng::PreferenceStore::GetFloat("MasterVolume", 1.0f));
    const double requested = eng::Time::realtimeAsDouble();
    if (auto* p = panel.get()) p->SetActive(true);
    if (auto* t = title.get()) {
        auto it = titles.find(scene);
        t->SetText(it == titles.end() ? std::string() : it->second);
    }
    if (auto* t = tip.get()) {
        t->SetText(tips.empty() ? std::string() : tips[static_cast<size_t>(tipIndex_) % tips.size()]);
        ++tipIndex_;
    }
    percentShown_ = -1;
    Show(0.0f);
    // Nothing under the overlay keeps the focus: keys do nothing until the next scene is up.
    if (auto* events = eng::EventSystem::current()) events->SetSelectedGameObject(nullptr);

    std::shared_ptr<eng::AsyncOperation> op = op_;
    op->allowSceneActivation = true;
    while (!op->isDone()) {
        co_await eng::NextFrame{};
        Show(op->isDone() ? 1.0f : std::min(op->fractionDone(), 0.99f));
    }
    Show(1.0f);
    // The new scene's first frame (its Starts have run) is drawn under the full bar; the overlay
    // lifts in the next one.
    co_await eng::NextFrame{};
    lastLoad = {scene, eng::Time::realtimeAsDouble() - requested};
    if (auto* p = panel.get()) p->SetActive(false);
    ++shown_;
    if (op_ == op) op_.reset();
    running_ = false;
    if (firstInteractiveAt < 0.0 && scene == eng::SceneManager::Resolve(interactiveScene)) {
        firstInteractiveAt = eng::Time::realtimeAsDouble();
        firstInteractiveWall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
    }
}

}  // namespace game
