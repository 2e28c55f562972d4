/*
 * Checks the copy that RaceManager::CreateGhostVehicle makes of a truck: see-through, on the
 * IgnoreCollision layer, without racing components and deaf to input. The fixture's tests build a
 * player with known materials through LoadPlayer, start the race, make the ghost and read it
 * through activeGhostCar. The last test does the same with a truck template of the game itself, so
 * that its full set of components is covered too.
 */
#include <memory>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

class GhostVehicleCopyTest : public OutcomesFixture {
protected:
    // The player's truck with a ghost player, a one-slot and a two-slot renderer.
    eng::GameObject* LoadPlayer() {
        LoadRace({"You", "Dusty"});
        eng::GameObject* player = racers[0];
        player->AddComponent<CountingGhost>();
        // Placed away from the origin, so that a ghost found at zero shows its position was reset
        // and not copied.
        player->transform().SetPosition({30.0f, 1.0f, 50.0f});
        // Paint and glass are kept by the fixture, so tests can tell by pointer whether a slot
        // still holds the original material.
        paint = std::make_shared<eng::Material>("Standard", "Paint");
        paint->SetColor({0.8f, 0.2f, 0.1f, 1.0f});
        glass = std::make_shared<eng::Material>("Standard", "Glass");
        eng::Transform& body = player->transform().GetChild(0)->gameObject().transform();
        body.gameObject().AddComponent<eng::MeshRenderer>()->SetSharedMaterial(paint);
        // The cab hangs below the body and shares its paint: three slots on two renderers, with
        // two materials between them.
        eng::GameObject* cab = eng::GameObject::Create("Windows", &body);
        cab->AddComponent<eng::MeshRenderer>()->SetSharedMaterials({paint, glass});
        return player;
    }
    static int CountNamed(const char* name) {
        int n = 0;
        // Looks at root objects only and leaves out those already destroyed but still listed in
        // the scene.
        for (eng::GameObject* go : eng::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->name() == name && !go->isDestroyed()) ++n;
        return n;
    }
    std::shared_ptr<eng::Material> paint, glass;
};

TEST_F(GhostVehicleCopyTest, TheCopyIsASeeThroughTruckThatIsNoRacer) {
    eng::GameObject* player = LoadPlayer();
    Start();
    // Taken before the ghost exists. The same number after a fresh count further down shows that
    // the ghost was not counted as a racer.
    const int ranked = game::RankManager::instance->totalRacers;
    race->CreateGhostVehicle(*player);
    eng::GameObject* ghost = race->activeGhostCar.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name(), "Ghost");
    // The tag must not be copied, or a search for the player by tag could find the ghost.
    EXPECT_EQ(ghost->tag(), "Untagged");
    EXPECT_EQ(ghost->transform().position(), eng::Vector3::zero());
    EXPECT_LT(eng::Quaternion::Angle(ghost->transform().rotation(), eng::Quaternion::identity()), 0.01f);
    EXPECT_TRUE(AllOn(*ghost, eng::LayerMask::IgnoreCollision));
    // The start must reach the copy's component alone; the player's own must stay untouched.
    EXPECT_EQ(ghost->GetComponent<CountingGhost>()->starts, 1);
    EXPECT_EQ(player->GetComponent<CountingGhost>()->starts, 0);

    eng::Shader* see = eng::Shader::Find("Transparent/Diffuse");
    std::vector<eng::Renderer*> renderers = ghost->GetComponentsInChildren<eng::Renderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    for (eng::Renderer* r : renderers)
        for (const auto& m : r->sharedMaterials()) {
            // Each slot needs a material of its own. Changing the shader and alpha of the shared
            // paint would make the real truck see-through as well.
            EXPECT_NE(m, paint);
            EXPECT_EQ(m->shader(), see);
            // 0.3 is what applies while the test leaves ghostAlpha alone.
            EXPECT_FLOAT_EQ(m->color().a, 0.3f);
        }
    // The original keeps its own look.
    EXPECT_FLOAT_EQ(paint->color().a, 1.0f);
    EXPECT_EQ(player->GetComponentInChildren<eng::MeshRenderer>()->sharedMaterial(), paint);

    // Gives the removal of the racing components two frames to take effect before they are looked
    // up.
    RunFrames(2);
    EXPECT_EQ(ghost->GetComponent<game::Statistics>(), nullptr);
    EXPECT_EQ(ghost->GetComponent<game::ProgressTracker>(), nullptr);
    game::RankManager::instance->RefreshRacerCount();
    EXPECT_EQ(game::RankManager::instance->totalRacers, ranked);
    // Taking the statistics off the copy must not mark the player as finished.
    EXPECT_FALSE(Stats(player).finishedRace);
}

TEST_F(GhostVehicleCopyTest, AChosenShaderOrMaterialIsUsed) {
    eng::GameObject* player = LoadPlayer();
    Start();
    // The shader and alpha are set before the copy is made, because the copy takes its look from
    // them at that moment.
    race->ghostShader = eng::Shader::Find("Unlit/Color");
    ASSERT_NE(race->ghostShader, nullptr);
    race->ghostAlpha = 0.5f;
    race->CreateGhostVehicle(*player);
    for (eng::Renderer* r : race->activeGhostCar.get()->GetComponentsInChildren<eng::Renderer>(true))
        for (const auto& m : r->sharedMaterials()) {
            EXPECT_EQ(m->shader(), race->ghostShader);
            EXPECT_FLOAT_EQ(m->color().a, 0.5f);
        }

    // The chosen shader is still set from above, so this also shows that the ghost material takes
    // precedence over it.
    race->useGhostMaterial = true;
    race->ghostMaterial = std::make_shared<eng::Material>("Transparent/Diffuse", "Ghostly");
    race->CreateGhostVehicle(*player);
    std::vector<eng::Renderer*> renderers =
        race->activeGhostCar.get()->GetComponentsInChildren<eng::Renderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    // The number of slots must survive the swap: one on the body, two on the windows. Each slot
    // then holds the very same material object.
    EXPECT_EQ(renderers[0]->sharedMaterials().size(), 1u);
    EXPECT_EQ(renderers[1]->sharedMaterials().size(), 2u);
    for (eng::Renderer* r : renderers)
        for (const auto& m : r->sharedMaterials()) EXPECT_EQ(m, race->ghostMaterial);
}

TEST_F(GhostVehicleCopyTest, ASecondGhostReplacesTheFirst) {
    eng::GameObject* player = LoadPlayer();
    Start();
    race->CreateGhostVehicle(*player);
    eng::GameObject* first = race->activeGhostCar.get();
    race->CreateGhostVehicle(*player);
    // The first pointer is only compared, not followed, since its object is on its way out.
    EXPECT_NE(race->activeGhostCar.get(), first);
    // Allows the replaced ghost a frame to disappear before the count.
    RunFrames(1);
    EXPECT_EQ(CountNamed("Ghost"), 1);
}

TEST_F(GhostVehicleCopyTest, TheCopyTakesNoInput) {
    eng::GameObject* player = LoadPlayer();
    auto* input = player->AddComponent<game::PlayerControl>();
    Start();
    // Switched on just before the copy is made, so a disabled copy cannot have taken that state
    // from the original.
    input->SetEnabled(true);
    race->CreateGhostVehicle(*player);
    auto* copied = race->activeGhostCar.get()->GetComponent<game::PlayerControl>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->enabled());
    EXPECT_TRUE(input->enabled());
}

TEST_F(OutcomesFixture, AGhostOfTheGamesOwnTruckIsQuietAndNoRacer) {
    content::RegisterScenes();
    const eng::GameObject* truck = eng::Resources::Load("PlayerVehicles/Buggy0");
    ASSERT_NE(truck, nullptr);
    LoadRace({"Dusty"}, false);
    eng::GameObject* player = eng::Instantiate(*truck, {20.0f, 1.0f, 0.0f}, eng::Quaternion::identity());
    ASSERT_NE(player->GetComponent<game::Statistics>(), nullptr);
    // The truck is added after the scene has loaded, so it gets a frame and a fresh count before
    // the number of racers is noted.
    RunFrames(1);
    game::RankManager::instance->RefreshRacerCount();
    const int ranked = game::RankManager::instance->totalRacers;
    race->raceStarted = true;

    // Opened before the copy is made, so warnings from the copying and from the ghost's first
    // second both count.
    eng::LogCapture log;
    race->CreateGhostVehicle(*player);
    RunSeconds(1.0);
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning) + log.countOf(eng::LogLevel::Error), 0);
    eng::GameObject* ghost = race->activeGhostCar.get();
    ASSERT_NE(ghost, nullptr);
    // The children are searched as well, so a racing component anywhere in the truck would be
    // found.
    EXPECT_EQ(ghost->GetComponentInChildren<game::Statistics>(true), nullptr);
    EXPECT_EQ(ghost->GetComponentInChildren<game::ProgressTracker>(true), nullptr);
    game::RankManager::instance->RefreshRacerCount();
    EXPECT_EQ(game::RankManager::instance->totalRacers, ranked);
    auto* drive = ghost->GetComponent<game::VehicleDrive>();
    ASSERT_NE(drive, nullptr);
    // The drive component stays on the ghost, but it must not accept control.
    EXPECT_FALSE(drive->canBeControlled);
    int slots = 0;
    for (eng::Renderer* r : ghost->GetComponentsInChildren<eng::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m) {
                ++slots;
                EXPECT_FLOAT_EQ(m->color().a, 0.3f) << r->gameObject().name();
            }
    // Without this check the loop would pass on a ghost that has no materials at all.
    EXPECT_GT(slots, 0);
}

}  // namespace
}  // namespace outcomestest
