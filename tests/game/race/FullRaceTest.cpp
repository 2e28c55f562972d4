/*
 * Runs whole races on the real track scene and checks that the finish is complete, consistent and
 * repeatable. Run seeds the random numbers, loads the scene, hands the player's truck to the AI
 * once the race has started and steps 60 frames a second until the racers are home. It returns an
 * Outcome, which the test checks against itself and against a second race with the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using eng::GameObject;
using game::RaceManager;
using game::RankManager;
using game::Statistics;

// What is left of one race. The standings come from RankManager at the end and finishOrder from
// watching the racers each frame, so the two can be checked against each other. All lists stay
// empty when the scene or its manager is missing.
struct Outcome {
    std::vector<std::string> standings;  // best first
    std::vector<std::string> finishOrder;
    std::vector<std::string> unfinished;
    std::vector<int> ranks;  // each standings entry's published rank
    double seconds = 0.0;
};

// The slow one: a whole race on the first track, eight trucks, three laps, every one (the player's
// too, from the start) driven by the route follower, until all are home or ten minutes have passed.
class FullRaceTest : public test::EngineTest {
protected:
    FullRaceTest() {
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    // The folder is a member and is destroyed after this body, so the store closes while its
    // folder still exists.
    ~FullRaceTest() override { eng::PreferenceStore::Close(); }

    static std::string NameOf(const Statistics& s) { return s.racerDetails.racerName; }

    Outcome Run(unsigned seed) {
        // Seeded before the scene loads, so that random choices made during loading follow the
        // seed too.
        eng::Random::InitState(seed);
        Outcome out;
        if (!engine.LoadSceneNow("Track # 1")) return out;
        RaceManager* manager = RaceManager::instance;
        if (!manager) return out;
        bool handed = false;
        const double frame = 1.0 / 60.0;
        std::vector<Statistics*> racers;
        for (int f = 0; f < 600 * 60; ++f) {
            RunFrames(1, frame);
            out.seconds += frame;
            // The list is built anew each frame, so no pointer is carried over a frame in which a
            // racer might be destroyed.
            racers.clear();
            GameObject::FindObjectsOfType(racers);
            // Tried again each frame until a player is found, then never again.
            if (!handed && manager->raceStarted)
                for (Statistics* s : racers)
                    if (s->isPlayer()) {
                        s->AIMode();
                        handed = true;
                    }
            // An empty list must not count as "all finished", or the loop would end before the
            // first racer appears.
            bool all = !racers.empty();
            for (Statistics* s : racers) {
                // A racer is entered on the first frame its flag is seen. Names serve as identity,
                // and two who finish in the same frame are entered in search order.
                if (s->finishedRace && std::find(out.finishOrder.begin(), out.finishOrder.end(),
                                                 NameOf(*s)) == out.finishOrder.end())
                    out.finishOrder.push_back(NameOf(*s));
                all = all && s->finishedRace;
            }
            if (all) break;
        }
        RunSeconds(1.0, frame);  // the last places are published
        for (Statistics* s : racers)
            if (!s->finishedRace) out.unfinished.push_back(NameOf(*s) + " on lap " + std::to_string(s->lap));
        if (RankManager* ranks = RankManager::instance)
            for (const auto& r : ranks->racerRanks) {
                // A missing racer still takes its place, with an empty name and rank 0, so the gap
                // shows up in the comparisons.
                const Statistics* s = r.racer ? r.racer->GetComponent<Statistics>() : nullptr;
                out.standings.push_back(s ? NameOf(*s) : "");
                out.ranks.push_back(s ? s->rank : 0);
            }
        return out;
    }

    test::TempDir dir;
};

// The empty TestBody lets the fixture be created by hand outside a test of its own, and the using
// line makes the protected Run public.
struct OneRace : FullRaceTest {
    void TestBody() override {}
    using FullRaceTest::Run;
};

// Each race in a fresh engine and store, as two runs of the game would be.
Outcome RaceOnce(unsigned seed) {
    OneRace race;
    // The Outcome holds only copies, so it outlives the engine and store that are torn down on
    // return.
    return race.Run(seed);
}

TEST(FullRace, EightTrucksThreeLapsOnTheFirstTrackAllFinishInOrderTheSameEachTime) {
    const Outcome first = RaceOnce(7);
    for (const std::string& s : first.unfinished) ADD_FAILURE() << "not finished: " << s;
    ASSERT_EQ(first.standings.size(), 8u);
    // A set drops repeats, so eight entries mean eight different names.
    EXPECT_EQ(std::set<std::string>(first.standings.begin(), first.standings.end()).size(), 8u);
    EXPECT_EQ(first.standings, first.finishOrder);
    EXPECT_EQ(first.ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::printf("race over after %.0f s:", first.seconds);
    for (const std::string& n : first.standings) std::printf(" %s;", n.c_str());
    std::printf("\n");

    const Outcome again = RaceOnce(7);
    // Only the order must repeat; the time taken is not compared.
    EXPECT_EQ(again.standings, first.standings);
}

}  // namespace
