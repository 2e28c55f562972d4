#pragma once

namespace eng {
class RectTransform;
}
namespace game {
class ResultCharts;
}

namespace content {

// The result screen's charts: lap times (540 x 280 canvas units) above the player's position over
// the race (540 x 240), built into a column the results card gives, top-aligned.
struct ResultChartsLayout {
    static constexpr float kWidth = 540.0f, kLapsHeight = 280.0f, kPositionHeight = 240.0f, kGap = 20.0f;
    static game::ResultCharts* Build(eng::RectTransform& parent);
    // "Charts Preview": a made-up three-lap race of eight in a results-sized card.
    static void RegisterPreview();
};

}  // namespace content
