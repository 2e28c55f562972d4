/*
 * Plain groups of widget references and display settings, with no methods of their own. The HUD
 * code fills them by testing a reference and then writing through it.
 */
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/RacerInfoUI.h"

namespace game {

// The widget groups the race screens fill. Every reference is optional: a missing one is skipped.
struct RacingUI {
    eng::Ref<eng::Text> rank, lap, currentLapTime, previousLapTime, bestLapTime, totalTime, countdown,
        raceInfo, finishedText, wrongwayText;
    std::vector<eng::Ref<RacerInfoUI>> inRaceStandings;
    // Components run red, green, blue, alpha: opaque green for the player, opaque white otherwise.
    eng::Color playerColor{0, 1, 0, 1}, normalColor{1, 1, 1, 1};
    eng::Ref<eng::Image> wrongwayImage;
};

struct DriftingUI {
    eng::Ref<eng::GameObject> driftPanel;
    eng::Ref<eng::Text> totalDriftPoints, currentDriftPoints, driftMultiplier, driftStatus, goldPoints,
        silverPoints, bronzePoints;
};

struct VehicleUI {
    eng::Ref<eng::Text> currentSpeed, currentGear;
    eng::Ref<eng::Image> nitroBar;
    eng::Ref<eng::TextMesh> speedText3D, gearText3D;
    eng::Ref<eng::RectTransform> needle;
    float minNeedleAngle = -20, maxNeedleAngle = 220, rotationMultiplier = 0.85f, needleRotation = 0;
};

// The medal images depend on the player's rank, so at most one of the three is switched on by
// UpdateDriftResults.
struct DriftResults {
    eng::Ref<eng::Text> totalPoints, driftRaceTime, bestDrift, longestDrift;
    eng::Ref<eng::Image> gold, silver, bronze;
};

// SetRewardText writes each text only when it is given a non-empty string, so the others keep
// their earlier content.
struct Rewards {
    eng::Ref<eng::Text> rewardCurrency, rewardVehicle, rewardTrack;
};

}  // namespace game
