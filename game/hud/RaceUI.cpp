/*
 * Sets up the race screens and drives their per-frame refresh. Awake publishes the object through
 * two static pointers, and Start blanks the widgets before choosing the panels for the race type.
 * Update then looks for the player each frame until one exists, and from there runs three text
 * passes that share the cache in shown_.
 */
#include "game/hud/RaceUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

namespace {

void Clear(const eng::Ref<eng::Text>& text) {
    if (eng::Text* t = text.get()) t->SetText("");
}

void Show(const eng::Ref<eng::GameObject>& panel, bool shown) {
    if (eng::GameObject* go = panel.get()) go->SetActive(shown);
}

}  // namespace

void RaceUI::Awake() {
    instance = this;
    RaceLinks::screens = this;
    raceInfos.reserve(8);
}

void RaceUI::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so a successor that
    // registered first keeps its place.
    if (instance == this) instance = nullptr;
    if (RaceLinks::screens == this) RaceLinks::screens = nullptr;
}

void RaceUI::Start() {
    // ScreenFadeOut returns at once unless the image is fully transparent, so a scene saved with a
    // dark image gets no fade here.
    if (fadeOnStart && screenFade) ScreenFadeOut(fadeSpeed);
    // One best time per scene: the scene name is part of the store key.
    shown_.bestKey = "BestTime" + eng::SceneManager::GetActiveScene().name();
    ClearTexts();
    LayoutForRaceType();
    UpdateUIPanels();
}

void RaceUI::Update() {
    if (!player) {  // the frame that finds the player shows nothing yet
        FindPlayer();
        return;
    }
    UpdateRaceTypeTexts();
    UpdateStateTexts();
    UpdateVehicleReadouts();
}

void RaceUI::ClearTexts() {
    for (const auto& row : startingGrid) {
        if (RacerInfoUI* r = row.get()) {
            Clear(r->position);
            Clear(r->name);
            Clear(r->vehicleName);
        }
    }
    int number = 0;
    for (const auto& row : racingUI.inRaceStandings) {
        // Counted before the null check, so an empty slot still uses up its number and the third
        // row reads 3 whatever precedes it.
        ++number;
        RacerInfoUI* r = row.get();
        if (!r) continue;
        if (eng::Text* pos = r->position.get()) pos->SetText(eng::Format::IntTo(number, shown_.number));
        // Rows stay hidden until RefreshInRaceStandings turns on as many as there are racers.
        r->gameObject().SetActive(false);
    }
    for (const auto& row : raceResults) {
        if (RacerInfoUI* r = row.get()) {
            Clear(r->position);
            Clear(r->name);
            Clear(r->vehicleName);
            Clear(r->bestLapTime);
            Clear(r->totalTime);
        }
    }
    Clear(racingUI.raceInfo);
    Clear(racingUI.countdown);
    Clear(racingUI.finishedText);
    Clear(rewardTexts.rewardCurrency);
    Clear(rewardTexts.rewardVehicle);
    Clear(rewardTexts.rewardTrack);
    // The widgets were just blanked behind the cache's back; without this an unchanged value could
    // be taken as still on screen.
    shown_.Forget();
}

void RaceUI::LayoutForRaceType() {
    const RaceManager* race = RaceManager::instance;
    if (!race) return;
    const bool drift = race->raceType == RaceManager::RaceType::Drift;
    Show(driftUI.driftPanel, drift);
    Show(driftResultsPanel, drift);
    Show(raceResultsPanel, !drift);
    if (!drift) return;
    if (eng::Text* t = driftUI.goldPoints.get()) t->SetText(eng::Format::N0(race->goldDriftPoints));
    if (eng::Text* t = driftUI.silverPoints.get()) t->SetText(eng::Format::N0(race->silverDriftPoints));
    if (eng::Text* t = driftUI.bronzePoints.get()) t->SetText(eng::Format::N0(race->bronzeDriftPoints));
}

bool RaceUI::FindPlayer() {
    eng::GameObject* go = eng::GameObject::FindWithTag("Player");
    if (!go) return false;
    Statistics* stats = go->GetComponent<Statistics>();
    if (!stats) return false;
    player = stats;
    // DriftPoints is an interface and the reference holds a Component, hence the cast across; a
    // vehicle without drift points leaves it null.
    driftpointcontroller = dynamic_cast<eng::Component*>(go->GetComponent<RaceLinks::DriftPoints>());
    shown_.light = go->GetComponent<LightDrive>();
    shown_.bike = go->GetComponent<Motorbike_Controller>();
    shown_.drive = go->GetComponent<VehicleDrive>();
    shown_.Forget();
    // No lap counted from zero upwards equals -1, so the first pass with a best-time text reads
    // the store.
    shown_.bestReadLap = -1;
    return true;
}

}  // namespace game
