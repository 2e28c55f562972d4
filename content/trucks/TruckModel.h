#pragma once
#include "content/geometry/MeshData.h"
#include "content/kit/TruckStyle.h"

namespace content {

// The meshes and mount points of one monster truck, in its own frame: origin on the ground
// under the middle of the truck, +z forward. The body carries two material slots (paint, then
// the decal stripe) and white vertex colours so its materials decide its colours; the chassis
// (frame, bumpers, roll bar, exhaust, lamps, suspension arms and axles) keeps its own colours; the
// wheel mesh has the three slots tyre, rim, rim.
struct TruckModel {
    static TruckModel Build(const TruckStyle& style);

    TruckStyle style;
    MeshData body;
    MeshData chassis;
    MeshData wheel;          // centred on its axle, the axle along x
    MeshData brakeLights;
    MeshData reverseLights;

    // Wheel centres at rest: front left, front right, rear left, rear right.
    eng::Vector3 wheelCentres[4];
    eng::Vector3 afterBurner;      // where the nitro flame comes out, facing -z
    eng::Vector3 propMount;        // on the roof
    eng::Vector3 centreOfMass;
    eng::Vector3 bodyBoxCentre, bodyBoxSize;   // the chassis block's collider
    eng::Vector3 cabBoxCentre, cabBoxSize;     // the cab's collider
    eng::Vector3 chaseCamera, hoodCamera, bumperCamera;
    // The rear-view mirror's glass centre (upper middle of the windscreen) and the driver's eye it
    // is angled to; the glass is rearMirrorSize wide and high.
    eng::Vector3 rearMirror, driverEye;
    eng::Vector2 rearMirrorSize{0.4f, 0.11f};
    float roofHeight = 2.7f;
    float length = 5.0f;
};

}  // namespace content
