#pragma once

namespace eng {
class Scene;
}  // namespace eng

namespace content {

// The widget set's and renderer's demo: a sunlit desert lot with a line-up of eight monster trucks
// casting shadows, a 3-D title, and an interface with a panel, texts, filled bars, a button that
// changes a text, a slider, a toggle and a HUD cluster. Named objects tests look for: "Showroom
// Camera", "Sun", "Ground", "Truck 0".."Truck 7", "Title3D", "Canvas", "Panel", "Title",
// "SelectButton", "StatusText", "NitroBar", "NitroTrack", "RideHeight", "DustToggle".
class Showroom {
public:
    static constexpr const char* kSceneName = "Showroom";
    static constexpr int kTrucks = 8;
    static constexpr float kNitroFill = 0.65f;
    static void Build(eng::Scene& scene);
};

// Registers "Showroom" with the scene manager.
void RegisterShowroomScene();

}  // namespace content
