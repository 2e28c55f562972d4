#pragma once
#include <string_view>

namespace game {

// Prints the standings and the race's on-screen texts to the log while no race screen is registered,
// so a headless run or a window without race screens still shows how the race went. Info lines only.
class StandingsLog {
public:
    // "<heading>: <scene>, <race type>, <laps> laps", then one line per standings entry in order:
    // "<pos>. <racer name>  <total race time>  finished|knocked out|running".
    static void Print(std::string_view heading);
    // One line "<what>: <text>" (countdown numbers, race info messages).
    static void Text(std::string_view what, std::string_view text);
};

}  // namespace game
