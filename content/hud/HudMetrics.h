#pragma once
#include "content/hud/DriveControlsLayout.h"

namespace content {

// Where the race HUD sits, in canvas units of a canvas 1080 high (1920 wide at 16:9, 2340 at
// 19.5:9). The race texts keep to the top half and inside the side margin, which clears a notch
// or a rounded corner; the right column lines up under the minimap with the boost bar.
struct HudMetrics {
    static constexpr float kSideMargin = DriveControlsLayout::kSideMargin;
    static constexpr float kTopMargin = 28.0f;
    static constexpr float kBottomMargin = DriveControlsLayout::kBottomMargin;

    // Top left: the position plate and the standings under it.
    static constexpr float kPlateWidth = 430.0f, kPlateHeight = 300.0f;
    static constexpr float kStandingsTop = kTopMargin + kPlateHeight + 16.0f;
    static constexpr float kStandingsRow = 36.0f, kStandingsWidth = 330.0f;
    static constexpr int kRows = 8;  // every grid holds eight

    // Top right: the minimap fills the top 30 % of the height at a 16 px margin (up to 372 units
    // wide on the smallest screens), the boost bar sits under it; the speed cluster stands left of
    // the map, clear of the on-screen pedals, which rise to about half the height on wide phones.
    static constexpr float kMapReserve = 380.0f;
    static constexpr float kClusterWidth = 430.0f, kClusterHeight = 140.0f;
    static constexpr float kBoostTop = 372.0f;

    // Top centre.
    static constexpr float kPauseSize = 96.0f;
    static constexpr float kInfoTop = kTopMargin + kClusterHeight + 14.0f, kInfoWidth = 760.0f, kInfoHeight = 60.0f;
    static constexpr float kDriftTop = kInfoTop + kInfoHeight + 12.0f, kDriftWidth = 700.0f, kDriftHeight = 220.0f;

    // Every HUD text carries this shadow, so it reads over bright sand.
    static constexpr float kShadowDrop = 3.0f, kShadowAlpha = 0.6f;

    // Sorting orders: the HUD under the drive controls (20), the screens and the fade above them.
    static constexpr int kHudOrder = 10, kScreensOrder = 30, kFadeOrder = 100;
};

}  // namespace content
