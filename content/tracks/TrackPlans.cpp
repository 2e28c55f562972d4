/*
 * Holds the ten race tracks as plain data. Each builder starts from a default TrackPlan, passes
 * its corners through a RoundedPolygon to get control points, and sets just the fields that
 * differ, so whatever it leaves out keeps the struct's default (desert theme, asphalt, 140 props
 * and so on). The plans share no state and are built afresh on every call. All gathers them in
 * track order, and Named searches that list by scene name. Gates, ramps and puddles are placed by
 * lap fraction, so moving a corner also moves them along the road.
 */
#include "content/tracks/TrackPlans.h"

#include "content/tracks/RoundedPolygon.h"

namespace content {

namespace {

// Leaves length at RampPlan's default of 9 m, so a taller ramp is also a steeper one: 1.4 over 9
// against 1.6 over 9. The side is a sign, -1 for the left half and 1 for the right, and the width
// should stay under half the road so that there is room to drive past.
RampPlan Ramp(float at, float side, float height = 1.4f, float width = 5.0f) {
    RampPlan r;
    r.at = at;
    r.side = side;
    r.height = height;
    r.width = width;
    return r;
}

// A fast banked oval behind concrete walls.
TrackPlan TrackOne() {
    TrackPlan t;
    t.sceneName = "Track # 1";
    t.title = "Dustbowl Speedway";
    // List each corner once, in driving order. The last one joins back to the first, so repeating
    // the first would put two points in the same place.
    t.controlPoints = RoundedPolygon()
                          .Add(-78, 208, 0, 78).Add(78, 208, 0, 78).Add(78, -208, 0, 78).Add(-78, -208, 0, 78)
                          .ControlPoints();
    t.roadWidth = 16.0f;
    t.maxBankDegrees = 12.0f;
    t.speedTraps = {0.2f, 0.7f};
    t.timeCheckpoints = {0.25f, 0.5f, 0.75f};
    t.walls = true;
    t.hilliness = 0.6f;
    t.props = 110;
    // A negative fraction lies just short of the start line, at the end of the lap. The lateral
    // offset is the middle of the puddle: -2.5 with a width of 7 covers -6 to 1, inside the 8 m
    // half width of this road.
    t.puddles = {{.at = -0.0055f, .lateral = -2.5f, .length = 8.0f, .width = 7.0f},
                 {.at = -0.0295f, .lateral = -3.5f, .length = 6.0f, .width = 5.5f}};
    t.seed = 101;
    return t;
}

// A figure of eight: the second loop comes back over the first on a bridge.
TrackPlan TrackTwo() {
    TrackPlan t;
    t.sceneName = "Track # 2";
    t.title = "Crossover Eight";
    // The first diagonal crosses the origin at elevation 8 and the second passes beneath it at 0.
    // The point (100, -57.7) lies on the line from (-260, 150) to (260, -150), since 100 * 150 /
    // 260 is 57.7, so it holds the lower road down without bending it. The terrain follows the
    // lower road there, which leaves the upper one more than 2 m clear and marks it as a bridge.
    // Keep that gap if the heights change.
    t.controlPoints = RoundedPolygon()
                          .Add(260, -150, 0, 70).Add(260, 150, 3, 70).Add(0, 0, 8, 0).Add(-260, -150, 3, 70)
                          .Add(-260, 150, 0, 70).Add(100, -57.7f, 0, 0)
                          .ControlPoints();
    t.roadWidth = 14.0f;
    t.maxBankDegrees = 7.0f;
    t.speedTraps = {0.45f};
    t.timeCheckpoints = {0.2f, 0.45f, 0.7f};
    t.ramps = {Ramp(0.88f, 1.0f)};
    t.hilliness = 0.8f;
    // Beside a bend with a trap, the terrain paints gravel out to half the road plus the trap plus
    // 2 m, here 7 + 16 + 2 = 25 m from the centreline.
    t.runOffWidth = 16.0f;
    t.seed = 202;
    return t;
}

// Up the side of a red mesa and down again, with a hairpin at the top.
TrackPlan TrackThree() {
    TrackPlan t;
    t.sceneName = "Track # 3";
    t.title = "Red Mesa Climb";
    t.controlPoints = RoundedPolygon()
                          .Add(-60, -160, 0, 70).Add(-60, 240, 4, 70).Add(150, 330, 14, 70).Add(260, 220, 22, 50)
                          .Add(400, 300, 30, 40).Add(420, 60, 26, 60).Add(250, -20, 14, 60).Add(230, -200, 2, 70)
                          .ControlPoints();
    t.roadWidth = 13.0f;
    t.roadSurface = SurfaceLayer::Dirt;
    t.theme = TrackTheme::Canyon;
    t.maxBankDegrees = 6.0f;
    t.speedTraps = {0.1f};
    t.timeCheckpoints = {0.3f, 0.55f, 0.8f};
    t.ramps = {Ramp(0.64f, -1.0f, 1.6f)};
    t.hilliness = 1.6f;
    // The second puddle names no size and so takes the default 7 by 4.5 m.
    t.puddles = {{.at = -0.004f, .lateral = 2.0f, .length = 8.0f, .width = 6.5f}, {.at = 0.3f, .lateral = -2.0f}};
    t.seed = 303;
    return t;
}

// A long loop through cactus country, with two kickers to jump.
TrackPlan TrackFour() {
    TrackPlan t;
    t.sceneName = "Track # 4";
    t.title = "Cactus Loop";
    t.controlPoints = RoundedPolygon()
                          .Add(0, 180, 0, 90).Add(200, 260, 3, 80).Add(330, 140, 4, 60).Add(520, 200, 2, 70)
                          .Add(560, -60, 1, 80).Add(360, -140, 3, 70).Add(200, -40, 4, 60).Add(40, -200, 0, 80)
                          .ControlPoints();
    t.roadWidth = 14.0f;
    t.roadSurface = SurfaceLayer::Dirt;
    t.speedTraps = {0.42f};
    t.timeCheckpoints = {0.25f, 0.5f, 0.75f};
    t.ramps = {Ramp(0.3f, 1.0f), Ramp(0.62f, -1.0f)};
    t.hilliness = 1.1f;
    t.props = 170;
    // This also pushes out the distance at which the shoulder's colour starts to fade into the
    // land, from 7 + 2 = 9 m to 7 + 8 = 15 m.
    t.gravelShoulders = true;  // a rally stage: loose stones either side
    t.seed = 404;
    return t;
}

// Flat, wide and slippery across the dried lake bed.
TrackPlan TrackFive() {
    TrackPlan t;
    t.sceneName = "Track # 5";
    t.title = "Mudflat Dash";
    t.controlPoints = RoundedPolygon()
                          .Add(0, 150, 0, 55).Add(160, 200, 0, 60).Add(190, 60, 0, 40).Add(320, 0, 0, 55)
                          .Add(260, -150, 0, 60).Add(20, -140, 0, 60)
                          .ControlPoints();
    t.roadWidth = 17.0f;
    // A mud road gets mud shoulders whatever gravelShoulders says, because the terrain tests for
    // mud first.
    t.roadSurface = SurfaceLayer::Mud;
    t.theme = TrackTheme::MudFlats;
    t.maxBankDegrees = 3.0f;
    t.speedTraps = {0.05f};
    t.timeCheckpoints = {0.33f, 0.66f};
    t.ramps = {Ramp(0.58f, 1.0f, 1.4f, 6.0f)};
    t.hilliness = 0.3f;
    t.props = 100;
    t.seed = 505;
    return t;
}

// Switchbacks up a canyon wall and a fast run back down the valley.
TrackPlan TrackSix() {
    TrackPlan t;
    t.sceneName = "Track # 6";
    t.title = "Canyon Switchback";
    // The corners swing between x = 300 and x = 0 while z grows by 80 and the elevation by 8 each
    // time, so each leg climbs 8 m over about 310 m.
    t.controlPoints = RoundedPolygon()
                          .Add(-40, 200, 4, 60).Add(300, 250, 12, 36).Add(0, 330, 20, 36)
                          .Add(300, 410, 28, 36).Add(-20, 500, 34, 60).Add(-220, 420, 30, 70).Add(-260, 100, 16, 80)
                          .Add(-180, -160, 4, 70).Add(-40, -120, 0, 70)
                          .ControlPoints();
    t.roadWidth = 13.0f;
    t.roadSurface = SurfaceLayer::Dirt;
    t.theme = TrackTheme::Canyon;
    t.maxBankDegrees = 7.0f;
    t.speedTraps = {0.82f};
    t.timeCheckpoints = {0.2f, 0.45f, 0.7f};
    t.ramps = {Ramp(0.78f, -1.0f)};
    // Scales the theme's own hill height: 14 for Canyon times 1.8 gives bumps of up to about 25 m
    // away from the road.
    t.hilliness = 1.8f;
    t.props = 160;
    t.runOffWidth = 14.0f;
    t.seed = 606;
    return t;
}

// Three straights, three banked bends: the short-track brawl.
TrackPlan TrackSeven() {
    TrackPlan t;
    t.sceneName = "Track # 7";
    t.title = "Tri-Oval Thunder";
    t.controlPoints = RoundedPolygon()
                          .Add(0, 230, 0, 65).Add(260, 0, 0, 65).Add(0, -230, 0, 65)
                          .ControlPoints();
    t.roadWidth = 16.0f;
    t.maxBankDegrees = 11.0f;
    t.speedTraps = {0.12f, 0.5f};
    t.timeCheckpoints = {0.33f, 0.66f};
    t.walls = true;
    t.hilliness = 0.7f;
    t.props = 110;
    t.seed = 707;
    return t;
}

// The long one: out across the badlands and back over the dunes.
TrackPlan TrackEight() {
    TrackPlan t;
    t.sceneName = "Track # 8";
    t.title = "Badlands Marathon";
    t.controlPoints = RoundedPolygon()
                          .Add(0, 300, 0, 110).Add(220, 480, 6, 90).Add(420, 420, 10, 80).Add(460, 180, 6, 70)
                          .Add(640, 60, 2, 90).Add(600, -240, 4, 100).Add(380, -300, 8, 80).Add(300, -120, 6, 60)
                          .Add(140, -200, 3, 60).Add(0, -330, 0, 70)
                          .ControlPoints();
    t.roadWidth = 14.0f;
    t.roadSurface = SurfaceLayer::Sand;
    t.speedTraps = {0.05f, 0.55f};
    t.timeCheckpoints = {0.2f, 0.4f, 0.6f, 0.8f};
    t.ramps = {Ramp(0.32f, 1.0f), Ramp(0.71f, -1.0f, 1.6f)};
    t.hilliness = 1.2f;
    t.props = 200;
    t.seed = 808;
    return t;
}

// A muddy figure of eight over a timber bridge.
TrackPlan TrackNine() {
    TrackPlan t;
    t.sceneName = "Track # 9";
    t.title = "Swamp Eight";
    // Same crossing as the other figure of eight: 110 * 170 / 300 is 62.3, which keeps the low
    // point on its straight.
    t.controlPoints = RoundedPolygon()
                          .Add(300, -170, 0, 80).Add(300, 170, 3, 80).Add(0, 0, 8, 0).Add(-300, -170, 3, 80)
                          .Add(-300, 170, 0, 80).Add(110, -62.3f, 0, 0)
                          .ControlPoints();
    t.roadWidth = 15.0f;
    t.roadSurface = SurfaceLayer::Mud;
    t.theme = TrackTheme::MudFlats;
    t.maxBankDegrees = 5.0f;
    t.speedTraps = {0.45f};
    t.timeCheckpoints = {0.25f, 0.5f, 0.75f};
    t.ramps = {Ramp(0.12f, -1.0f)};
    t.hilliness = 0.4f;
    t.seed = 909;
    return t;
}

// The tournament finale: a bit of everything, hills, jumps and a flat-out back straight.
TrackPlan TrackTen() {
    TrackPlan t;
    t.sceneName = "Track # 10";
    t.title = "Grand Dustbowl";
    t.controlPoints = RoundedPolygon()
                          .Add(0, 260, 0, 90).Add(160, 380, 8, 70).Add(320, 330, 18, 50).Add(250, 200, 22, 45)
                          .Add(400, 120, 24, 60).Add(560, 220, 14, 80).Add(640, -60, 4, 90).Add(460, -260, 0, 90)
                          .Add(220, -220, 2, 70).Add(120, -340, 0, 70).Add(-20, -250, 0, 60)
                          .ControlPoints();
    t.roadWidth = 15.0f;
    t.maxBankDegrees = 9.0f;
    t.speedTraps = {0.62f};
    t.timeCheckpoints = {0.2f, 0.4f, 0.6f, 0.8f};
    t.ramps = {Ramp(0.28f, 1.0f), Ramp(0.6f, -1.0f), Ramp(0.9f, 1.0f)};
    t.hilliness = 1.3f;
    t.props = 190;
    t.runOffWidth = 16.0f;
    // The seed shifts the hill noise by its remainders modulo 997 and 991. This one wraps to 13
    // and 19, still different from the other tracks' seeds, which are below both and used whole.
    t.seed = 1010;
    return t;
}

}  // namespace

std::vector<TrackPlan> TrackPlans::All() {
    return {TrackOne(), TrackTwo(), TrackThree(), TrackFour(), TrackFive(),
            TrackSix(), TrackSeven(), TrackEight(), TrackNine(), TrackTen()};
}

TrackPlan TrackPlans::Named(std::string_view sceneName) {
    // The list is a temporary that lives until the loop ends, so the match has to be returned by
    // value; a reference to it would dangle. The comparison is exact, including case and the
    // spaces around the #.
    for (TrackPlan& plan : All())
        if (plan.sceneName == sceneName) return plan;
    return {};
}

}  // namespace content
