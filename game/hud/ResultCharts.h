#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolyLine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameTheme.h"

namespace game {

// The result screen's two charts, drawn from RaceHistory whenever the panel shows: the lap times
// of the player and of the winner as bars, and the player's position over the race as a line.
// Every widget reference is optional.
class ResultCharts : public eng::Behaviour {
public:
    // Lap times: bars stand on the bottom of lapPlot, their "L1"... labels below it.
    eng::Ref<eng::RectTransform> lapPlot;
    eng::Ref<eng::Text> lapEmpty;  // shown when there is no lap to draw
    eng::Ref<eng::GameObject> winnerLegend;
    // Position: P1 at the top of positionPlot, the "P"+n labels left of it.
    eng::Ref<eng::RectTransform> positionPlot;
    eng::Ref<eng::PolyLine> positionLine;
    eng::Ref<eng::Image> finishDot;
    eng::Ref<eng::Text> positionEmpty;

    eng::Color playerColor = GameTheme::primary, winnerColor = GameTheme::accent,
               gridColor = eng::Color(1, 1, 1, 0.12f), labelColor = GameTheme::mutedText;
    int labelSize = 22;

    // One drawn bar, for whoever needs to read the chart back.
    struct Bar {
        int lap = 0;  // 0-based
        bool player = false;
        float seconds = 0;
        eng::Ref<eng::Image> image;
    };

    void OnEnable() override;
    // Redraws both charts from the race's history.
    void Refresh();

    const std::vector<Bar>& bars() const { return bars_; }
    int seriesCount() const { return series_; }
    int bestLap() const { return bestLap_; }  // the player's, 0-based; -1 without laps
    eng::GameObject* bestMark() const { return bestMark_.get(); }

private:
    void BuildLaps();
    void BuildPositions();
    eng::GameObject* NewLayer(eng::Ref<eng::GameObject>& slot, eng::RectTransform& parent, const char* name);

    eng::Ref<eng::GameObject> lapLayer_, positionLayer_, bestMark_;
    std::vector<Bar> bars_;
    std::vector<eng::Vector2> points_;
    int series_ = 0, bestLap_ = -1;
};

}  // namespace game
