/*
 * Steps a whole race in simulated time and condenses it into one outcome per racer. The setup goes
 * into a temporary preference store, environment variables may override it, and only then is the
 * scene loaded. Each frame the loop gathers the racers, hands over the player's truck once the
 * race has started, counts respawns from jumps in position and notes who has finished. The
 * bookkeeping is keyed by pointers into the scene, so results are copied out while the engine is
 * alive, and global state is reset after it is gone.
 */
#include "tests/game/ai/TrackRace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "game/ai/OpponentControl.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/support/TempDir.h"

namespace aifix {

namespace {

// Further than any truck goes in one frame: the race put it somewhere else.
constexpr float kTeleport = 12.0f;

}  // namespace

// If the track does not load or has no race manager, the result has loaded false, no racers and
// zero seconds, and the clean-up at the end still runs.
RaceOutcome RunRace(const RaceSetup& setup) {
    RaceOutcome out;
    test::TempDir dir;
    eng::PreferenceStore::Open(dir.path());
    if (!setup.difficulty.empty()) eng::PreferenceStore::SetString("AiDifficulty", setup.difficulty);
    eng::PreferenceStore::SetInt("Laps", setup.laps);
    // Read after the setup values are stored, so the environment wins over what the caller asked
    // for.
    if (const char* d = std::getenv("DUSTBOWL_AI_DIFFICULTY"))
        eng::PreferenceStore::SetString("AiDifficulty", d);
    if (const char* n = std::getenv("DUSTBOWL_AI_OPPONENTS"))
        eng::PreferenceStore::SetInt("Opponents", std::atoi(n));
    eng::Log::SetQuiet(true);
    {
        // The inner block ends the engine's life before the built resources are cleared and the
        // store is closed below.
        eng::Engine engine;
        // Seeded before the load, so random draws made while the scene is built depend on
        // setup.seed as well.
        eng::Random::InitState(setup.seed);
        content::RegisterScenes();
        if (engine.LoadSceneNow(setup.track) && game::RaceManager::instance) {
            out.loaded = true;
            game::RaceManager& manager = *game::RaceManager::instance;
            const double frame = 1.0 / 60.0;
            std::vector<game::Statistics*> racers;
            std::map<game::Statistics*, eng::Vector3> last;
            std::map<game::Statistics*, int> respawns;
            std::map<game::Statistics*, std::string> history;
            std::vector<game::Statistics*> order;
            bool handed = false;
            // The default 600 s at 60 frames a second comes to about 36000 frames; the cast drops
            // any fraction.
            const int frames = static_cast<int>(setup.maxSeconds / frame);
            for (int f = 0; f < frames; ++f) {
                engine.RunFrames(1, frame);
                out.seconds += frame;
                racers.clear();
                eng::GameObject::FindObjectsOfType(racers);
                // The flag makes this a one-time step on the first frame that sees the race
                // started. Without it AIMode would be called again every frame.
                if (!handed && manager.raceStarted && setup.handPlayerToDriver) {
                    for (game::Statistics* s : racers)
                        if (s->isPlayer()) s->AIMode();
                    handed = true;
                }
                // Starts false when there are no racers, so a frame that finds none is not taken
                // for a finished race.
                bool all = !racers.empty();
                for (game::Statistics* s : racers) {
                    const eng::Vector3 p = s->transform().position();
                    auto it = last.find(s);
                    // A racer seen for the first time has no earlier position to compare, and
                    // moves before the start are not counted. Covering 12 m in a sixtieth of a
                    // second would take 720 m/s, so driving cannot trip this.
                    if (it != last.end() && manager.raceStarted &&
                        eng::Vector3::Distance(it->second, p) > kTeleport) {
                        ++respawns[s];
                        if (std::getenv("DUSTBOWL_AI_EVENTS"))
                            std::printf("%6.1f respawn %s at %.0f %.0f %.0f lap %d: %s\n", out.seconds,
                                        s->racerDetails.racerName.c_str(), it->second.x, it->second.y,
                                        it->second.z, s->lap, history[s].c_str());
                    }
                    // Updated before the start too, so the first racing frame is compared with the
                    // frame just before it.
                    last[s] = p;
                    // Every 15th frame is four notes a second. They are gathered all the time
                    // because a respawn is only known after the seconds that led to it.
                    if (std::getenv("DUSTBOWL_AI_EVENTS") && f % 15 == 0) {
                        auto* d = s->GetComponent<game::OpponentControl>();
                        auto* tr = s->GetComponent<game::ProgressTracker>();
                        char e[80];
                        std::snprintf(e, sizeof e, " [%.0f u%.1f v%.0f/%.0f d%.0f %c%c%c%c]", out.seconds,
                                      s->transform().up().y, d ? d->currentSpeed : 0.f, d ? d->topSpeed : 0.f,
                                      tr ? eng::Vector3::Distance(p, tr->progressPoint.position) : 0.f,
                                      d && d->somethingLeft ? 'L' : '-', d && d->somethingFront ? 'F' : '-',
                                      d && d->somethingRight ? 'R' : '-', d && d->reverse ? 'B' : '-');
                        std::string& h = history[s];
                        h += e;
                        // Keeps the newest 1200 characters by cutting from the front, so the
                        // oldest note left may begin partway through.
                        if (h.size() > 40 * 30) h.erase(0, h.size() - 40 * 30);
                    }
                    // The search keeps a finished racer from being added again on later frames.
                    // Racers that finish within the same frame are placed in the order the scene
                    // search returned them, not by their times.
                    if (s->finishedRace && std::find(order.begin(), order.end(), s) == order.end())
                        order.push_back(s);
                    all = all && s->finishedRace;
                }
                if (std::getenv("DUSTBOWL_AI_TRACE") &&
                    f % std::atoi(std::getenv("DUSTBOWL_AI_TRACE")) == 0 && manager.raceStarted)
                    for (game::Statistics* s : racers) {
                        auto* d = s->GetComponent<game::OpponentControl>();
                        auto* v = s->GetComponent<game::VehicleDrive>();
                        if (!d || !v) continue;
                        const eng::Vector3 p = s->transform().position();
                        std::printf(
                            "%6.1f %-12s lap %d pos %6.1f %5.1f %6.1f v %5.1f top %5.1f req %5.1f thr %5.2f "
                            "br %4.2f st %5.2f ang %6.1f apr %5.1f F%d L%d R%d rev %d st %4.1f ot %d up "
                            "%.2f\n",
                            out.seconds, s->racerDetails.racerName.c_str(), s->lap, p.x, p.y, p.z,
                            d->currentSpeed, d->topSpeed, d->requiredSpeed, v->throttle, v->brake, v->steer,
                            d->targetAngle, d->aproachingAngle, d->somethingFront, d->somethingLeft,
                            d->somethingRight, d->reverse, d->stuckTimer, int(d->aiState),
                            s->transform().up().y);
                    }
                if (all) break;
            }
            // Racers still out when time ran out follow the finishers, in search order and not by
            // progress. The list is the one from the last frame run.
            for (game::Statistics* s : racers)
                if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
            for (game::Statistics* s : order) {
                RacerOutcome r;
                r.name = s->racerDetails.racerName;
                r.player = s->isPlayer();
                r.finished = s->finishedRace;
                // For a racer that did not finish, this is whatever the counter held when the run
                // stopped.
                r.totalTime = s->totalTimeCounter;
                r.respawns = respawns[s];
                r.lap = s->lap;
                out.racers.push_back(r);
            }
        }
    }
    eng::Resources::ClearBuilt();
    game::RaceLinks::addOpponentDriver = nullptr;
    eng::Log::SetQuiet(false);
    eng::PreferenceStore::Close();
    return out;
}

}  // namespace aifix
