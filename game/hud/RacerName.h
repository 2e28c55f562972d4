#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/race/RaceLinks.h"

namespace eng {
class GameObject;
class TextMesh;
}  // namespace eng

namespace game {

class Statistics;

// A name tag floating over an opponent: its position, name and distance from the player, shown while
// the race runs and the racer is near and ahead.
class RacerName : public eng::Behaviour, public RaceLinks::Label {
public:
    enum class DisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

    DisplayMode displayMode = DisplayMode::OnlyRankAhead;
    eng::Ref<eng::GameObject> target;
    eng::Ref<Statistics> target_stats;
    eng::Ref<eng::TextMesh> racerPosition, racerName, racerDistance;
    eng::Vector3 positionOffset{0.0f, 1.5f, 0.5f};
    float visibleDistance = 30.0f;
    eng::Ref<eng::GameObject> player;

    void SetTarget(eng::GameObject& racer) override { target = &racer; }
    void Initialize() override;
    void Update() override;

private:
    void ShowChildren(bool show);
    bool shown_ = true;  // children start as the template left them: switch them on the first frame
    bool known_ = false;
    int rank_ = -1, metres_ = -1;
    char buffer_[16] = {};
};

}  // namespace game
