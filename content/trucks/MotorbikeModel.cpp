/*
 * Builds the geometry of a bike and its rider from two colours, as plain data with no scene
 * objects. The mount points are set first because later meshes read them: the swing arm ends at
 * rearWheel, and the forks run from handlebarPivot to frontWheel. The chassis and brake light are
 * in the bike's frame, while the handlebars are relative to their pivot. The rider is a flat list
 * in which each bone names its parent by index, so parents are pushed before their children.
 */
#include "content/trucks/MotorbikeModel.h"

#include "content/geometry/MeshShapes.h"

namespace content {

using eng::Color;
using eng::Vector2;
using eng::Vector3;

namespace {
const Color kFrame{0.18f, 0.18f, 0.2f, 1.0f};
const Color kChrome{0.8f, 0.8f, 0.83f, 1.0f};
const Color kSeat{0.1f, 0.1f, 0.11f, 1.0f};
const Color kSkin{0.86f, 0.66f, 0.5f, 1.0f};
}  // namespace

MotorbikeModel MotorbikeModel::Build(Color paint, Color suit) {
    MotorbikeModel b;
    float r = 0.36f;
    // Both centres sit at height r, so a tyre of radius 0.36 touches the ground at y = 0, and one
    // wheel mesh fits front and rear.
    b.frontWheel = {0.0f, r, 0.72f};
    b.rearWheel = {0.0f, r, -0.68f};
    b.handlebarPivot = {0.0f, 1.05f, 0.48f};
    b.seat = {0.0f, 0.92f, -0.2f};
    b.centreOfMass = {0.0f, 0.55f, 0.0f};
    b.nitro = {0.12f, 0.55f, -0.95f};

    b.chassis.Append(MeshShapes::Bar({0.0f, 0.95f, 0.42f}, {0.0f, 0.5f, -0.2f}, 0.07f, kFrame));
    b.chassis.Append(MeshShapes::Bar({0.0f, 0.95f, 0.42f}, {0.0f, 0.88f, -0.45f}, 0.06f, kFrame));
    b.chassis.Append(MeshShapes::Slab({0.0f, 0.85f, 0.2f}, {0.3f, 0.4f}, {0.0f, 1.02f, 0.18f}, {0.22f, 0.32f}, paint));
    b.chassis.Append(MeshShapes::Box({0.0f, 0.9f, -0.3f}, {0.24f, 0.08f, 0.55f}, kSeat));
    b.chassis.Append(MeshShapes::Box({0.0f, 0.42f, 0.05f}, {0.26f, 0.3f, 0.35f}, Shade(kChrome, 0.7f)));
    b.chassis.Append(MeshShapes::Slab({0.0f, 0.72f, -0.65f}, {0.22f, 0.3f}, {0.0f, 0.86f, -0.72f}, {0.18f, 0.24f}, paint));
    for (int side = -1; side <= 1; side += 2)
        b.chassis.Append(MeshShapes::Bar({side * 0.1f, 0.42f, -0.05f}, {side * 0.1f, r, b.rearWheel.z}, 0.05f, kFrame));
    b.chassis.Append(MeshShapes::Bar({0.12f, 0.4f, 0.1f}, {0.14f, 0.55f, -0.9f}, 0.07f, kChrome));

    for (int side = -1; side <= 1; side += 2) {
        Vector3 top = b.handlebarPivot + Vector3{side * 0.08f, 0.0f, 0.0f};
        // Subtracting the pivot moves the fork into the handlebars' own space: the axle end comes
        // to y 0.36 - 1.05 = -0.69 and z 0.72 - 0.48 = 0.24, so the forks still meet the wheel
        // when the mesh is placed at the pivot.
        Vector3 axle = b.frontWheel - b.handlebarPivot + Vector3{side * 0.08f, 0.0f, 0.0f};
        b.handlebars.Append(MeshShapes::Bar(top - b.handlebarPivot, axle, 0.05f, kChrome));
    }
    b.handlebars.Append(MeshShapes::Bar({-0.34f, 0.12f, -0.05f}, {0.34f, 0.12f, -0.05f}, 0.035f, kFrame));
    b.handlebars.Append(MeshShapes::Slab({0.0f, 0.0f, 0.08f}, {0.2f, 0.06f}, {0.0f, 0.2f, 0.12f}, {0.16f, 0.05f}, paint));

    b.wheel = MeshShapes::Tyre(r, 0.16f, 0.05f, 14, 0, Color{0.85f, 0.85f, 0.85f, 1.0f}, Color{1, 1, 1, 1},
                               Color{0.75f, 0.75f, 0.75f, 1.0f});
    b.brakeLight = MeshShapes::Box({0.0f, 0.84f, -0.87f}, {0.12f, 0.06f, 0.03f}, Color{1, 1, 1, 1});

    // Grips are in the bike's frame, not the pivot's: the bar at local y 0.12, z -0.05 lies at
    // 1.05 + 0.12 = 1.17 and 0.48 - 0.05 = 0.43. Move the bar and these must follow.
    b.leftGrip = {-0.3f, 1.17f, 0.43f};
    b.rightGrip = {0.3f, 1.17f, 0.43f};
    b.leftPeg = {-0.2f, 0.38f, -0.15f};
    b.rightPeg = {0.2f, 0.38f, -0.15f};
    b.lookTarget = {0.0f, 1.5f, 3.0f};

    // Rider bones, positions relative to the parent; each carries a box for its limb.
    auto bone = [&](std::string name, int parent, Vector3 local, MeshData mesh) {
        b.rider.push_back({std::move(name), parent, local, std::move(mesh)});
        return static_cast<int>(b.rider.size() - 1);
    };
    Color helmet = paint;
    int hips = bone("Hips", -1, b.seat + Vector3{0.0f, 0.12f, 0.0f}, MeshShapes::Box({0, 0, 0}, {0.32f, 0.2f, 0.22f}, suit));
    int spine = bone("Spine", hips, {0.0f, 0.12f, 0.05f},
                     MeshShapes::Slab({0, 0, 0}, {0.34f, 0.22f}, {0.0f, 0.42f, 0.16f}, {0.38f, 0.2f}, suit));
    // A helmet with a dark visor, so the way the rider looks shows.
    MeshData helmetMesh = MeshShapes::Ball(0.14f, 8, helmet);
    helmetMesh.Append(MeshShapes::Box({0.0f, 0.01f, 0.11f}, {0.2f, 0.08f, 0.06f}, kSeat));
    bone("Head", spine, {0.0f, 0.55f, 0.2f}, std::move(helmetMesh));
    for (int side = -1; side <= 1; side += 2) {
        const char* s = side < 0 ? "Left" : "Right";
        // Shoulders forward over the tank; the arms reach the grips at full lock, elbows bent.
        int upper = bone(std::string(s) + "UpperArm", spine, {side * 0.21f, 0.36f, 0.26f},
                         MeshShapes::Bar({0, 0, 0}, {side * 0.05f, -0.16f, 0.3f}, 0.09f, suit));
        int lower = bone(std::string(s) + "LowerArm", upper, {side * 0.05f, -0.16f, 0.3f},
                         MeshShapes::Bar({0, 0, 0}, {side * 0.04f, -0.1f, 0.26f}, 0.08f, suit));
        bone(std::string(s) + "Hand", lower, {side * 0.04f, -0.1f, 0.26f}, MeshShapes::Box({0, 0, 0}, {0.07f, 0.07f, 0.1f}, kSkin));
        int thigh = bone(std::string(s) + "UpperLeg", hips, {side * 0.12f, -0.04f, 0.0f},
                         MeshShapes::Bar({0, 0, 0}, {side * 0.05f, -0.15f, 0.3f}, 0.12f, suit));
        int shin = bone(std::string(s) + "LowerLeg", thigh, {side * 0.05f, -0.15f, 0.3f},
                        MeshShapes::Bar({0, 0, 0}, {side * 0.03f, -0.42f, -0.12f}, 0.1f, suit));
        bone(std::string(s) + "Foot", shin, {side * 0.03f, -0.42f, -0.12f},
             MeshShapes::Box({0, 0, 0.05f}, {0.1f, 0.08f, 0.22f}, kSeat));
    }
    return b;
}

}  // namespace content
