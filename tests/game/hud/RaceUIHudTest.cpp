/*
 * Checks what the race HUD writes into its widgets for a given state of the race, the player and
 * the truck. Most tests load a HUD, let a frame or two pass so that the race has spawned its
 * racers, set values directly on the race objects, call ui->Update() by hand and read the widgets
 * back. Tables of cases run against one loaded HUD, so each case must set every value it depends
 * on. Other tests cover which panels and rows are shown, lookups that are repeated over time, and
 * a HUD with no widgets at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/TextMesh.h"
#include "tests/game/hud/HudFixture.h"

namespace hudtest {
namespace {

using game::RaceManager;
using Type = RaceManager::RaceType;

// Awake registers, the standings rows the spawn showed stay shown (the HUD clears before the
// manager spawns), and rows past the racers stay hidden.
TEST_F(HudFixture, StandingsRowsShownAfterTheSpawn) {
    LoadHud({.racers = 4});
    RunFrames(1);
    EXPECT_EQ(game::RaceLinks::screens, ui);
    EXPECT_EQ(game::RaceUI::instance, ui);
    const auto& rows = ui->racingUI.inRaceStandings;
    for (int i = 0; i < 8; ++i) {
        // Rows 0 to 3 belong to the four racers. Rows 4 to 7 are hidden, yet they carry their
        // position number as well.
        EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < 4) << "row " << i;
        EXPECT_EQ(rows[i]->position->text(), std::to_string(i + 1));
    }
}

TEST_F(HudFixture, RaceTypeTexts) {
    // One state of the race and the player, followed by the texts expected from it.
    struct Case {
        Type type;
        int lap, laps, rank, checkpoint, gates;
        std::string prevLap;
        const char *rankText, *lapText, *currentText, *totalText, *lastText;
    };
    // Checkpoints counts gates over the whole race: 6 gates by 2 laps gives "CP 4/12", and the
    // total and last lap stay blank. Elimination shows its own counter in place of the lap time,
    // so 7.5 s reads 00:07:50. TimeTrial gives the lap without a total, and Drift has no position.
    // An empty previous lap shows as dashes.
    const Case cases[] = {
        {Type::Circuit, 2, 3, 2, 0, 0, "", "Pos 2/4", "Lap 2/3", "Current 00:12:34", "Total 01:02:03",
         "Last --:--:--"},
        {Type::LapKnockout, 1, 5, 4, 0, 0, "00:40:00", "Pos 4/4", "Lap 1/5", "Current 00:12:34",
         "Total 01:02:03", "Last 00:40:00"},
        {Type::SpeedTrap, 3, 3, 1, 0, 0, "", "Pos 1/4", "Lap 3/3", "Current 00:12:34", "Total 01:02:03",
         "Last --:--:--"},
        {Type::TimeTrial, 5, 3, 1, 0, 0, "", "Pos 1/4", "Lap 5", "Current 00:12:34", "Total 01:02:03",
         "Last --:--:--"},
        {Type::Checkpoints, 1, 2, 3, 4, 6, "00:40:00", "Pos 3/4", "CP 4/12", "Time : 00:12:34", "", ""},
        {Type::Elimination, 2, 4, 2, 0, 0, "", "Pos 2/4", "Lap 2/4", "Time : 00:07:50", "Total 01:02:03",
         "Last --:--:--"},
        {Type::Drift, 1, 2, 1, 0, 0, "", "", "Lap 1/2", "Time 00:12:34", "Total 01:02:03", "Last --:--:--"},
    };
    LoadHud();
    RunFrames(2);
    game::Statistics* p = PlayerStats();
    ASSERT_NE(p, nullptr);
    // The HUD must have picked up this same Statistics object, or the values set below would not
    // reach the texts.
    ASSERT_EQ(ui->player.get(), p);
    for (const Case& c : cases) {
        race->raceType = c.type;
        race->totalLaps = c.laps;
        race->eliminationCounter = 7.5f;
        p->lap = c.lap;
        p->rank = c.rank;
        p->checkpoint = c.checkpoint;
        // Only the number of checkpoints matters here, so the entries are left at their defaults.
        p->checkpoints.assign(static_cast<size_t>(c.gates), {});
        p->currentLapTime = "00:12:34";
        p->totalRaceTime = "01:02:03";
        p->prevLapTime = c.prevLap;
        // Called directly and not through a frame, so the race gets no chance to overwrite the
        // values just set.
        ui->Update();
        const auto& r = ui->racingUI;
        SCOPED_TRACE(RaceManager::RaceTypeName(c.type));
        EXPECT_EQ(r.rank->text(), c.rankText);
        EXPECT_EQ(r.lap->text(), c.lapText);
        EXPECT_EQ(r.currentLapTime->text(), c.currentText);
        EXPECT_EQ(r.totalTime->text(), c.totalText);
        EXPECT_EQ(r.previousLapTime->text(), c.lastText);
        EXPECT_EQ(r.bestLapTime->text(), "Best --:--:--");
    }
}

// The stored best is read when a lap ends, not every frame.
TEST_F(HudFixture, BestTimeFromTheStoreOnceALapEnds) {
    LoadHud();
    RunFrames(2);
    game::Statistics* p = PlayerStats();
    ui->Update();
    EXPECT_EQ(ui->racingUI.bestLapTime->text(), "Best --:--:--");
    // The key is "BestTime" followed directly by the track's name, "Hud Track".
    eng::PreferenceStore::SetString("BestTimeHud Track", "00:59:10");
    ui->Update();
    // The stored time is there but no lap has ended, so the old text must remain.
    EXPECT_EQ(ui->racingUI.bestLapTime->text(), "Best --:--:--");
    // A rise in the lap count is the signal to read the store again.
    p->lap += 1;
    ui->Update();
    EXPECT_EQ(ui->racingUI.bestLapTime->text(), "Best 00:59:10");
}

TEST_F(HudFixture, StandingsNamesAndColours) {
    struct Case {
        Type type;
        game::VehicleDriveSettings::Units units;
        const char* suffix;  // after the racer name
    };
    const Case cases[] = {
        {Type::Circuit, game::VehicleDriveSettings::Units::KMH, ""},
        {Type::SpeedTrap, game::VehicleDriveSettings::Units::KMH, " [123.5 KMH"},
        {Type::SpeedTrap, game::VehicleDriveSettings::Units::MPH, " [123.5 MPH"},
    };
    LoadHud({.racers = 4});
    RunFrames(2);
    // The standings are checked for a race under way, not for the countdown.
    StartNow();
    const auto* ranks = game::RankManager::instance;
    for (const Case& c : cases) {
        race->raceType = c.type;
        game::VehicleDriveSettings::units = c.units;
        // Every racer gets the same record, in the Circuit case too, which shows that only the
        // SpeedTrap race adds it to the name.
        for (const auto& e : ranks->racerRanks) e.racer->GetComponent<game::Statistics>()->speedRecord = 123.5f;
        ui->Update();
        for (int i = 0; i < 4; ++i) {
            // Row i must show the racer at index i of racerRanks, so the expected values are read
            // from the same place in that list.
            const auto* stats = ranks->racerRanks[i].racer->GetComponent<game::Statistics>();
            const auto* row = ui->racingUI.inRaceStandings[i].get();
            SCOPED_TRACE(std::string(RaceManager::RaceTypeName(c.type)) + " row " + std::to_string(i));
            EXPECT_EQ(row->name->text(), stats->racerDetails.racerName + c.suffix);
            // Two blank names would pass the comparison above, so the name must also hold
            // something.
            EXPECT_FALSE(stats->racerDetails.racerName.empty());
            // The player's row is green and the others are white, for both the name and the
            // position.
            const eng::Color want = stats->isPlayer() ? eng::Color(0, 1, 0, 1) : eng::Color::white();
            EXPECT_EQ(row->name->color(), want);
            EXPECT_EQ(row->position->color(), want);
            EXPECT_EQ(row->position->text(), std::to_string(i + 1));
        }
    }
}

// With fewer rows than racers the lists fill the rows they have.
TEST_F(HudFixture, StartingGridRowsBoundedByRacersAndRows) {
    struct Case {
        int racers, rows;
    };
    // The first case has four rows too many, which must stay blank; the second has four racers too
    // many, which must not be written past the last row.
    for (const Case c : {Case{4, 8}, Case{6, 2}}) {
        LoadHud({.racers = c.racers,
                 .rows = c.rows,
                 .settings = [](RaceManager& rm) { rm.showStartingGrid = true; }});
        RunFrames(2);
        // The grid rows are filled in this state, so the race has to be waiting on the grid before
        // Update() is called.
        ASSERT_EQ(race->raceState, RaceManager::RaceState::StartingGrid);
        ui->Update();
        // Taken anew in each round, after LoadHud() has set up that round's race.
        const auto* ranks = game::RankManager::instance;
        for (int i = 0; i < c.rows; ++i) {
            const auto* row = ui->startingGrid[i].get();
            SCOPED_TRACE(std::to_string(c.racers) + " racers, row " + std::to_string(i));
            if (i < c.racers) {
                const auto* stats = ranks->racerRanks[i].racer->GetComponent<game::Statistics>();
                EXPECT_EQ(row->position->text(), std::to_string(stats->rank));
                EXPECT_EQ(row->name->text(), stats->racerDetails.racerName);
                EXPECT_EQ(row->vehicleName->text(), stats->racerDetails.vehicleName);
            } else {
                EXPECT_EQ(row->name->text(), "");
            }
        }
    }
}

TEST_F(HudFixture, WrongWayTextAndImage) {
    LoadHud();
    RunFrames(2);
    StartNow();
    game::Statistics* p = PlayerStats();
    // Going from true to false and back covers both switching the warning off and switching it on
    // again.
    for (bool wrong : {true, false, true}) {
        p->goingWrongway = wrong;
        ui->Update();
        EXPECT_EQ(ui->racingUI.wrongwayText->text(), wrong ? "Wrong Way!" : "");
        EXPECT_EQ(ui->racingUI.wrongwayImage->gameObject().activeSelf(), wrong);
    }
}

TEST_F(HudFixture, SpeedGearAndNeedle) {
    struct Case {
        float speed;
        int gear;
        float maxNeedle;
        game::VehicleDriveSettings::Units units;
        const char *speedText, *gearText;
        float rotation;
    };
    // The needle starts at -20 and sweeps 240 degrees, using 85 percent of the speed's share of
    // maxNeedleAngle: 100 / 220 * 0.85 is about 0.386, times 240 is about 92.7, less 20 is 72.7.
    const float m = -20 + 240 * (100.0f / 220.0f * 0.85f);  // about 72.7
    // Reversing at -12.2 shows 12 and moves the needle as 12.2 would, while the gear keeps its
    // minus sign. The unit changes only the label: 86.5 reads 86MPH, with no conversion. At 500
    // the formula would give about 443.6, so the needle is held at 220. A range of 0 must not be
    // divided by and leaves the needle at -20.
    const Case cases[] = {
        {100, 3, 220, game::VehicleDriveSettings::Units::KMH, "100KMH", "3", m},
        {87.4f, 2, 220, game::VehicleDriveSettings::Units::KMH, "87KMH", "2", -20 + 240 * (87.4f / 220 * 0.85f)},
        {86.5f, 2, 220, game::VehicleDriveSettings::Units::MPH, "86MPH", "2", -20 + 240 * (86.5f / 220 * 0.85f)},
        {-12.2f, -1, 220, game::VehicleDriveSettings::Units::KMH, "12KMH", "-1", -20 + 240 * (12.2f / 220 * 0.85f)},
        {500, 6, 220, game::VehicleDriveSettings::Units::KMH, "500KMH", "6", 220},  // pinned at the end
        {100, 3, 0, game::VehicleDriveSettings::Units::KMH, "100KMH", "3", -20},    // no range: at the start
    };
    LoadHud();
    RunFrames(2);
    auto* drive = eng::GameObject::FindWithTag("Player")->GetComponent<HudDrive>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedText);
        drive->testSpeed = c.speed;
        drive->testGear = c.gear;
        game::VehicleDriveSettings::units = c.units;
        ui->vehicleUI.maxNeedleAngle = c.maxNeedle;
        ui->Update();
        EXPECT_EQ(ui->vehicleUI.currentSpeed->text(), c.speedText);
        EXPECT_EQ(ui->vehicleUI.currentGear->text(), c.gearText);
        EXPECT_NEAR(ui->vehicleUI.needleRotation, c.rotation, 1e-3f);
        // The needle turns the opposite way to needleRotation, so the two angles cancel out. The
        // sum is taken modulo 360 because the engine may report the angle wrapped: for 72.7, both
        // -72.7 and 287.3 pass.
        const float z = ui->vehicleUI.needle->gameObject().transform().localEulerAngles().z;
        EXPECT_NEAR(std::remainder(z + c.rotation, 360.0f), 0.0f, 1e-2f) << z;
    }
    EXPECT_NEAR(m, 72.7f, 0.05f);
    // This truck has no nitro charge: the bar is hidden.
    EXPECT_FALSE(ui->vehicleUI.nitroBar->gameObject().activeSelf());
}

TEST_F(HudFixture, LightDriveShowsItsUnitAndNitro) {
    LoadHud({.lightDrive = true});
    RunFrames(2);
    auto* light = eng::GameObject::FindWithTag("Player")->GetComponent<game::LightDrive>();
    ASSERT_NE(light, nullptr);
    light->nitroCapacity = 0.4f;
    // This kind of drive carries its own unit, and the HUD must use that one for the label.
    light->speedUnit = game::LightDrive::SpeedUnit::MPH;
    ui->Update();
    EXPECT_EQ(ui->vehicleUI.currentSpeed->text(), "0MPH");
    EXPECT_TRUE(ui->vehicleUI.nitroBar->gameObject().activeSelf());
    // The charge is used directly as the filled share of the bar, so 0.4 fills 40 percent.
    EXPECT_FLOAT_EQ(ui->vehicleUI.nitroBar->fillAmount(), 0.4f);
}

// The named 3-D texts are found when they turn up, looked for at most once a second meanwhile.
TEST_F(HudFixture, NamedTextsInTheTrackShowSpeedAndGear) {
    LoadHud();
    RunFrames(2);
    auto* drive = eng::GameObject::FindWithTag("Player")->GetComponent<HudDrive>();
    drive->testSpeed = 42;
    drive->testGear = 2;
    // Both texts are created after the HUD has already run two frames, so it has to find them in a
    // later search.
    auto* speed = eng::GameObject::Create("3DSpeedText")->AddComponent<eng::TextMesh>();
    auto* gear = eng::GameObject::Create("3DGearText")->AddComponent<eng::TextMesh>();
    // Just over the one second between searches, so at least one falls after the texts were
    // created.
    RunSeconds(1.1);
    EXPECT_EQ(speed->text(), "42KMH");
    EXPECT_EQ(gear->text(), "2");
    // The text that was found is kept, so the search need not be repeated.
    EXPECT_EQ(ui->vehicleUI.speedText3D.get(), speed);
}

TEST_F(HudFixture, DriftCountersAndMedalThresholds) {
    // The points a drift controller reports, followed by the three texts expected from them.
    struct Case {
        float total, current, multiplier;
        const char *totalText, *currentText, *multiplierText;
    };
    // Points are rounded to whole numbers and grouped in thousands, so 1500.6 becomes 1,501. The
    // total is shown even at 0, but current points of 0 and a multiplier of 1 leave their texts
    // blank.
    const Case cases[] = {
        {12500, 0, 1, "12,500 Pts", "", ""},
        {0, 340, 2, "0 Pts", "+ 340 Pts", "x 2"},
        {1234567.4f, 1500.6f, 3, "1,234,567 Pts", "+ 1,501 Pts", "x 3"},
    };
    // The race type is part of the load settings, so the race is already a drift race when the HUD
    // chooses its panels.
    LoadHud({.settings = [](RaceManager& rm) { rm.raceType = Type::Drift; }});
    RunFrames(2);
    EXPECT_EQ(ui->driftUI.goldPoints->text(), "10,000");
    EXPECT_EQ(ui->driftUI.silverPoints->text(), "5,000");
    EXPECT_EQ(ui->driftUI.bronzePoints->text(), "1,000");
    EXPECT_TRUE(ui->driftUI.driftPanel->activeSelf());
    EXPECT_TRUE(ui->driftResultsPanel->activeSelf());
    EXPECT_FALSE(ui->raceResultsPanel->activeSelf());
    auto* drift = eng::GameObject::FindWithTag("Player")->GetComponent<HudDrift>();
    // The counters are read through this pointer, so it must be the player's own controller, whose
    // values the cases set.
    ASSERT_EQ(ui->driftpointcontroller.get(), drift);
    for (const Case& c : cases) {
        drift->total = c.total;
        drift->current = c.current;
        drift->multiplier = c.multiplier;
        ui->Update();
        EXPECT_EQ(ui->driftUI.totalDriftPoints->text(), c.totalText);
        EXPECT_EQ(ui->driftUI.currentDriftPoints->text(), c.currentText);
        EXPECT_EQ(ui->driftUI.driftMultiplier->text(), c.multiplierText);
    }
}

TEST_F(HudFixture, OtherRacesHideTheDriftPanels) {
    LoadHud();
    RunFrames(1);
    EXPECT_FALSE(ui->driftUI.driftPanel->activeSelf());
    EXPECT_FALSE(ui->driftResultsPanel->activeSelf());
    // The drift results and the race results exclude each other; here the load settings leave the
    // race type at its default.
    EXPECT_TRUE(ui->raceResultsPanel->activeSelf());
}

// A HUD without widgets runs a whole race start without touching anything.
TEST_F(HudFixture, MissingWidgetsAreSkipped) {
    LoadHud({.widgets = false});
    // Five seconds take the HUD through spawn, countdown and start, so the update paths on the way
    // there all meet null widgets.
    RunSeconds(5.0);
    EXPECT_EQ(race->raceState, RaceManager::RaceState::Racing);
    // The player is still looked up, so a HUD without widgets skips the drawing but not the
    // tracking.
    EXPECT_NE(ui->player.get(), nullptr);
}

}  // namespace
}  // namespace hudtest
