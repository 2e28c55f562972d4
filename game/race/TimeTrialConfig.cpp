#include "game/race/TimeTrialConfig.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

void TimeTrialConfig::Start() {
    RaceManager* race = RaceManager::instance;
    if (race) race->SwitchRaceState(RaceManager::RaceState::Racing);
    if (RaceLinks::cameras) RaceLinks::cameras->ActivatePlayerCamera();
    eng::GameObject& go = gameObject();
    if (Statistics* stats = go.GetComponent<Statistics>()) {
        if (race && race->timeTrialAutoDrive) {
            stats->AIMode();
            autoDriven_ = true;
            race->ShowInfo("Auto Drive...", 5.0f);
        } else {
            stats->PlayerMode();
        }
    }
    // Free to roll up to the line: the clock is what waits, not the truck.
    std::vector<VehicleDrive*> drives;
    go.GetComponentsInChildren(drives, true);
    for (VehicleDrive* drive : drives) drive->canBeControlled = true;
    if (auto* bike = go.GetComponent<Motorbike_Controller>()) bike->controllable = true;
    if (auto* truck = go.GetComponent<MonsterTruckController>()) truck->SetEnabled(true);
}

void TimeTrialConfig::OnTriggerEnter(eng::Collider& other) {
    if (runningRoutine) return;  // a truck meets the line with each of its colliders
    if (!other.CompareTag("FinishLine") && !other.CompareTag("Finish")) return;
    StartRoutine(StartSequence());
}

eng::Routine TimeTrialConfig::StartSequence() {
    runningRoutine = true;
    RaceManager::CountdownText("GO!");
    if (RaceLinks::sounds) RaceLinks::sounds->PlayDefaultSound(RaceLinks::Sounds::DefaultSound::StartRace);
    if (RaceManager* race = RaceManager::instance) race->StartRace();
    if (auto* ghost = GetComponent<RaceLinks::Ghost>()) ghost->StartRecording();
    // The player takes over from the auto drive, unless the whole run is driven for them.
    if (autoDriven_ && !stayOnAutoDrive)
        if (Statistics* stats = GetComponent<Statistics>()) stats->PlayerMode();
    co_await eng::WaitForSeconds{1.0f};
    RaceManager::CountdownText("");
    eng::Object::Destroy(this);
}

}  // namespace game
