#include "game/race/gameTimer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "game/race/RaceLinks.h"

namespace game {

void gameTimer::Awake() {
    instance = this;
    // The full match length shows before the first second is gone.
    if (counterText) counterText->SetText(ClockText(currentTime));
}

void gameTimer::Start() {
    StartRoutine(FindPlayer());
}

void gameTimer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string gameTimer::ClockText(float seconds) {
    // Whole minutes and seconds, both floored: 59.5 s is "00:59", never "00:60".
    double t = std::max(0.0, static_cast<double>(seconds));
    auto whole = static_cast<int64_t>(std::floor(t));
    return eng::Format::Pad2(whole / 60) + ":" + eng::Format::Pad2(whole % 60);
}

void gameTimer::Update() {
    currentTime -= eng::Time::deltaTime();
    if (currentTime > 0) {
        if (counterText) counterText->SetText(ClockText(currentTime));
        return;
    }
    End = true;
    if (counterText && counterText->text() != "00:00") counterText->SetText("00:00");
    // The verdict waits for the player's derby standing: without it every player would "win".
    auto* health = dynamic_cast<const RaceLinks::DerbyHealth*>(playerHealth.get());
    if (!health) return;
    int p = health->pos();
    if (p >= 4)
        loose = true;
    else if (p != 3)
        win = true;
}

eng::Routine gameTimer::FindPlayer() {
    co_await eng::WaitForSecondsRealtime{2.0f};
    // The player's health may come later than the clock (a respawned truck): keep looking.
    while (!playerHealth) {
        if (eng::GameObject* player = eng::GameObject::FindWithTag("Player"))
            if (auto* h = player->GetComponent<RaceLinks::DerbyHealth>())
                playerHealth = dynamic_cast<eng::Component*>(h);
        if (!playerHealth) co_await eng::WaitForSecondsRealtime{0.5f};
    }
}

}  // namespace game
