#pragma once

namespace game {
class OpponentControl;
}

namespace content {

// How the computer racers drive the trucks of this game: the driver's tuning on every opponent
// template and on the player's truck when the race takes it over.
struct OpponentTuning {
    static void ApplyTo(game::OpponentControl& driver);
};

}  // namespace content
