#pragma once

namespace eng {
class GameObject;
}

namespace content {

struct MeshData;

// The race's label templates, copied once per racer: the name tag over each opponent and the
// racers' arrows on the minimap (the player's larger and orange, drawn over the rest).
struct RacerLabelTemplates {
    eng::GameObject* racerName = nullptr;
    eng::GameObject* playerPointer = nullptr;
    eng::GameObject* opponentPointer = nullptr;

    static RacerLabelTemplates Build();

    // Sizes the arrows for a map mapWidth metres across laid out at planeHeight, for racers that
    // start at about groundHeight.
    void FitToMap(float planeHeight, float groundHeight, float mapWidth) const;

    // A flat arrow pointing along +z, its tip at (0, 0, length / 2), seen from above or below.
    static MeshData MapArrow(float length);
};

}  // namespace content
