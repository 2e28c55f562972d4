/*
 * Turns a TruckStyle into one truck's meshes, mount points and collider boxes, in a frame with the
 * ground at y = 0 and +z forward. The steps feed each other: wheel centres come first, the body
 * returns its roof height, and the chassis, cab box, hood camera and prop mount are placed from
 * that. The mirror then fixes the driver's eye, and the last step uses the eye to remove glass
 * faces from the finished body. One Frame of shared sizes is passed through, and body parts go
 * into a paint or a decal submesh.
 */
#include "content/trucks/TruckModel.h"

#include <algorithm>

#include "content/geometry/MeshShapes.h"

namespace content {

using eng::Color;
using eng::Vector2;
using eng::Vector3;

namespace {

const Color kPaint{1.0f, 1.0f, 1.0f, 1.0f};      // tinted by the paint material
// Doubles as the marker for windows: OpenGlassToTheDriver finds glass by comparing vertex colours
// with this value. A window in another colour would be passed over, and a solid part in this one
// could lose faces.
const Color kGlass{0.16f, 0.19f, 0.22f, 1.0f};   // stays dark under any paint
const Color kFrame{0.16f, 0.16f, 0.17f, 1.0f};
const Color kSteel{0.55f, 0.56f, 0.58f, 1.0f};
const Color kChrome{0.82f, 0.83f, 0.86f, 1.0f};
const Color kLamp{1.0f, 0.96f, 0.78f, 1.0f};
const Color kShock{0.95f, 0.55f, 0.1f, 1.0f};
constexpr int kPaintSlot = 0, kDecalSlot = 1;

// Everything in a builder shares these sizes.
struct Frame {
    // Body, lamps and cab box are measured from this, but the rails at y 1.15 and the body box at
    // 1.45 are fixed numbers, so a new height needs those changed too.
    float bottom = 1.35f;   // underside of the body
    float halfWidth = 1.05f;
    float front = 2.4f, rear = -2.4f;
};

void Add(MeshData& m, const MeshData& part, int slot) { m.AppendInto(part, {}, slot); }

MeshData SlabY(float y0, float y1, float z0, float z1, float halfWidth, float topInsetX = 0.0f,
               float topFront = 0.0f, float topBack = 0.0f, Color c = kPaint) {
    // A block from y0 to y1 between z0 (back) and z1 (front), its top pulled in by the insets.
    Vector3 bottom{0.0f, y0, (z0 + z1) * 0.5f};
    // For the Pickup's hood, z 0.9 to 2.4 with 0.15 off the top front, the base is 1.5 long about
    // z 1.65 and the top 1.35 long about 1.575. topInsetX comes off each side, so a half width of
    // 1.05 with 0.08 gives a top 1.94 wide. Insets must add up to less than the block.
    Vector3 top{0.0f, y1, (z0 + topBack + z1 - topFront) * 0.5f};
    return MeshShapes::Slab(bottom, {halfWidth * 2.0f, z1 - z0}, top,
                            {halfWidth * 2.0f - topInsetX * 2.0f, (z1 - topFront) - (z0 + topBack)}, c);
}

// A racing stripe along the top of a block and a band down each side.
void Stripes(MeshData& m, float topY, float z0, float z1, float width) {
    // Half of the 0.024 thickness is added to topY, so the stripe rests on the surface and its
    // visible face stands clear of the paint instead of flickering with it.
    Add(m, MeshShapes::Box({0.0f, topY + 0.012f, (z0 + z1) * 0.5f}, {width, 0.024f, z1 - z0}, kPaint), kDecalSlot);
}
void SideBand(MeshData& m, const Frame& f, float y, float z0, float z1) {
    for (int side = -1; side <= 1; side += 2)
        Add(m, MeshShapes::Box({side * (f.halfWidth + 0.012f), y, (z0 + z1) * 0.5f}, {0.024f, 0.16f, z1 - z0}, kPaint),
            kDecalSlot);
}

// Returns the roof height.
float BuildBody(MeshData& m, const TruckStyle& s, const Frame& f) {
    float b = f.bottom;
    switch (s.shape) {
        case BodyShape::Pickup: {
            Add(m, SlabY(b, b + 0.6f, 0.9f, f.front, f.halfWidth, 0.08f, 0.15f, 0.0f), kPaintSlot);         // hood
            Add(m, SlabY(b, b + 0.7f, -0.5f, 0.9f, f.halfWidth), kPaintSlot);                               // cab
            // Its top edges are the roof's outline: 0.85 - 0.35 = 0.5 in front, -0.45 + 0.05 =
            // -0.4 behind, and a half width of 0.99 - 0.06 = 0.93. Change the insets and the roof
            // block below together, or a gap or ledge opens.
            Add(m, SlabY(b + 0.7f, b + 1.25f, -0.45f, 0.85f, f.halfWidth - 0.06f, 0.06f, 0.35f, 0.05f, kGlass),
                kPaintSlot);
            Add(m, SlabY(b + 1.25f, b + 1.37f, -0.4f, 0.5f, f.halfWidth - 0.12f), kPaintSlot);              // roof
            Add(m, SlabY(b, b + 0.15f, f.rear, -0.5f, f.halfWidth), kPaintSlot);                            // bed floor
            for (int side = -1; side <= 1; side += 2)
                Add(m, MeshShapes::Box({side * (f.halfWidth - 0.06f), b + 0.38f, (f.rear - 0.5f) * 0.5f},
                                       {0.12f, 0.46f, -0.5f - f.rear}, kPaint), kPaintSlot);
            Add(m, MeshShapes::Box({0.0f, b + 0.38f, f.rear + 0.06f}, {f.halfWidth * 2.0f, 0.46f, 0.12f}, kPaint),
                kPaintSlot);
            Stripes(m, b + 0.6f, 0.95f, f.front - 0.15f, 0.5f);
            Stripes(m, b + 1.37f, -0.4f, 0.5f, 0.5f);
            SideBand(m, f, b + 0.42f, f.rear, f.front);
            return b + 1.37f;
        }
        case BodyShape::Muscle: {
            Add(m, SlabY(b, b + 0.5f, 0.6f, f.front, f.halfWidth, 0.1f, 0.25f, 0.0f), kPaintSlot);
            Add(m, SlabY(b, b + 0.55f, -0.8f, 0.6f, f.halfWidth), kPaintSlot);
            Add(m, SlabY(b + 0.55f, b + 1.0f, -0.75f, 0.55f, f.halfWidth - 0.08f, 0.1f, 0.5f, 0.35f, kGlass),
                kPaintSlot);
            Add(m, SlabY(b + 1.0f, b + 1.08f, -0.4f, 0.05f, f.halfWidth - 0.2f), kPaintSlot);
            Add(m, SlabY(b, b + 0.5f, f.rear, -0.8f, f.halfWidth, 0.05f, 0.0f, 0.2f), kPaintSlot);         // trunk
            Add(m, MeshShapes::Box({0.0f, b + 0.85f, f.rear + 0.2f}, {f.halfWidth * 2.0f, 0.08f, 0.35f}, kPaint),
                kDecalSlot);                                                                                 // wing
            for (int side = -1; side <= 1; side += 2)
                Add(m, MeshShapes::Box({side * 0.8f, b + 0.68f, f.rear + 0.2f}, {0.08f, 0.36f, 0.2f}, kPaint),
                    kPaintSlot);
            Stripes(m, b + 0.5f, 0.65f, f.front - 0.25f, 0.35f);
            Stripes(m, b + 0.5f, f.rear + 0.2f, -0.8f, 0.35f);
            SideBand(m, f, b + 0.3f, f.rear, f.front);
            return b + 1.08f;
        }
        case BodyShape::Van: {
            Add(m, SlabY(b, b + 0.55f, 1.4f, f.front, f.halfWidth, 0.1f, 0.2f, 0.0f), kPaintSlot);
            Add(m, SlabY(b, b + 1.55f, f.rear, 1.4f, f.halfWidth, 0.05f, 0.25f, 0.0f), kPaintSlot);
            // Windscreen and side windows as dark panels standing a hair proud of the box.
            Add(m, MeshShapes::Slab({0.0f, b + 0.8f, 1.38f}, {f.halfWidth * 1.8f, 0.06f}, {0.0f, b + 1.4f, 1.16f},
                                    {f.halfWidth * 1.7f, 0.06f}, kGlass), kPaintSlot);
            for (int side = -1; side <= 1; side += 2)
                Add(m, MeshShapes::Box({side * (f.halfWidth - 0.01f), b + 1.1f, 0.75f}, {0.04f, 0.45f, 0.9f}, kGlass),
                    kPaintSlot);
            Stripes(m, b + 1.55f, f.rear + 0.2f, 1.1f, 0.7f);
            SideBand(m, f, b + 0.6f, f.rear, f.front);
            return b + 1.55f;
        }
        case BodyShape::Buggy: {
            // A low tub and nose; the cage is built in the chassis, in the stripe colour here.
            Add(m, SlabY(b - 0.05f, b + 0.35f, -1.6f, 1.2f, f.halfWidth - 0.1f), kPaintSlot);
            Add(m, SlabY(b - 0.05f, b + 0.3f, 1.2f, f.front, f.halfWidth - 0.2f, 0.25f, 0.35f, 0.0f), kPaintSlot);
            Add(m, SlabY(b + 0.35f, b + 0.75f, -0.7f, 0.2f, 0.45f, 0.05f, 0.0f, 0.2f, kFrame), kPaintSlot);  // seat
            float top = b + 1.35f;
            auto tube = [&](Vector3 a, Vector3 c) { Add(m, MeshShapes::Bar(a, c, 0.1f, kPaint), kDecalSlot); };
            for (int side = -1; side <= 1; side += 2) {
                float x = side * 0.8f;
                tube({x, b + 0.35f, 1.1f}, {x * 0.85f, top, 0.3f});
                tube({x * 0.85f, top, 0.3f}, {x * 0.85f, top, -0.9f});
                tube({x * 0.85f, top, -0.9f}, {x, b + 0.35f, -1.5f});
            }
            // 0.68 is 0.8 * 0.85, the x at which the side tubes reach the top, so the cross tubes
            // meet them; keep the two in step.
            tube({-0.68f, top, 0.3f}, {0.68f, top, 0.3f});
            tube({-0.68f, top, -0.9f}, {0.68f, top, -0.9f});
            Stripes(m, b + 0.3f, 1.3f, f.front - 0.4f, 0.3f);
            return top;
        }
        case BodyShape::BigRig: {
            Add(m, SlabY(b, b + 1.75f, -0.6f, 1.6f, f.halfWidth + 0.05f, 0.05f, 0.2f, 0.0f), kPaintSlot);
            Add(m, SlabY(b, b + 0.7f, 1.6f, f.front, f.halfWidth - 0.15f, 0.05f, 0.1f, 0.0f), kPaintSlot);
            Add(m, MeshShapes::Slab({0.0f, b + 0.95f, 1.62f}, {f.halfWidth * 1.9f, 0.06f}, {0.0f, b + 1.55f, 1.45f},
                                    {f.halfWidth * 1.85f, 0.06f}, kGlass), kPaintSlot);
            Add(m, SlabY(b, b + 0.55f, f.rear, -0.6f, f.halfWidth), kPaintSlot);                  // flat bed
            Stripes(m, b + 1.75f, -0.5f, 1.3f, 0.8f);
            SideBand(m, f, b + 0.5f, -0.6f, f.front);
            return b + 1.75f;
        }
        case BodyShape::Bug: {
            // Three stacked blocks, each smaller, make a rounded shell.
            Add(m, SlabY(b, b + 0.5f, f.rear + 0.3f, f.front - 0.2f, f.halfWidth, 0.1f, 0.5f, 0.4f), kPaintSlot);
            // Each block's base fits the top of the one under it. The first narrows to z -1.7 to
            // 1.7 and half width 0.95; this one starts at -1.65 to 1.4 with 0.95, and ends at
            // -1.25 to 0.95, within which the last block's base of -1.2 to 0.5 lies.
            Add(m, SlabY(b + 0.5f, b + 0.95f, f.rear + 0.75f, f.front - 1.0f, f.halfWidth - 0.1f, 0.15f, 0.45f, 0.4f),
                kPaintSlot);
            Add(m, SlabY(b + 0.6f, b + 0.9f, -0.3f, f.front - 1.05f, f.halfWidth - 0.08f, 0.1f, 0.3f, 0.0f, kGlass),
                kPaintSlot);
            Add(m, SlabY(b + 0.95f, b + 1.15f, f.rear + 1.2f, 0.5f, f.halfWidth - 0.3f, 0.1f, 0.25f, 0.25f),
                kPaintSlot);
            Stripes(m, b + 1.15f, f.rear + 1.5f, 0.25f, 0.45f);
            Stripes(m, b + 0.5f, 1.0f, f.front - 0.6f, 0.45f);
            return b + 1.15f;
        }
    }
    // Reached only for a value outside the listed shapes: the body gets no parts, yet the later
    // steps still receive a height, 1.35 + 1.3 = 2.65.
    return b + 1.3f;
}

void BuildChassis(MeshData& m, const TruckStyle& s, const Frame& f, const Vector3 wheels[4], float roof) {
    // Frame rails and cross members.
    for (int side = -1; side <= 1; side += 2)
        m.Append(MeshShapes::Box({side * 0.55f, 1.15f, 0.0f}, {0.16f, 0.22f, f.front - f.rear}, kFrame));
    for (float z : {f.rear + 0.2f, -0.8f, 0.8f, f.front - 0.2f})
        m.Append(MeshShapes::Box({0.0f, 1.15f, z}, {1.1f, 0.16f, 0.14f}, kFrame));
    // Bumpers, a push bar and headlights at the front.
    m.Append(MeshShapes::Box({0.0f, 1.25f, f.front + 0.12f}, {2.0f, 0.26f, 0.22f}, kSteel));
    m.Append(MeshShapes::Box({0.0f, 1.25f, f.rear - 0.12f}, {2.0f, 0.26f, 0.22f}, kSteel));
    for (int side = -1; side <= 1; side += 2) {
        m.Append(MeshShapes::Bar({side * 0.7f, 1.25f, f.front + 0.2f}, {side * 0.55f, 1.75f, f.front + 0.05f}, 0.09f,
                                 kSteel));
        m.Append(MeshShapes::Box({side * 0.72f, f.bottom + 0.38f, f.front + 0.01f}, {0.34f, 0.18f, 0.06f}, kLamp));
    }
    // Solid axles with a differential, four links and a long shock per wheel.
    for (int axle = 0; axle < 2; ++axle) {
        Vector3 l = wheels[axle * 2], r = wheels[axle * 2 + 1];
        m.Append(MeshShapes::Bar(l, r, 0.16f, kFrame));
        m.Append(MeshShapes::Ball(0.26f, 8, kSteel), Pose{(l + r) * 0.5f, {}, Vector3::one()});
        for (const Vector3& w : {l, r}) {
            float side = w.x < 0.0f ? -1.0f : 1.0f;
            Vector3 hub{w.x - side * 0.45f, w.y, w.z};
            // Links and shocks lean towards the middle of the truck from both ends. With a front
            // axle at z 1.5 the lower link meets the rail at 0.5; with a rear one at -1.5 it does
            // so at -0.5.
            float towards = w.z > 0.0f ? -1.0f : 1.0f;
            m.Append(MeshShapes::Bar({side * 0.55f, 1.1f, w.z + towards * 1.0f}, hub, 0.08f, kSteel));
            m.Append(MeshShapes::Bar({side * 0.55f, 1.3f, w.z + towards * 0.9f}, hub + Vector3{0, 0.15f, 0}, 0.08f,
                                     kSteel));
            m.Append(MeshShapes::Bar(hub + Vector3{0, 0.1f, towards * 0.15f},
                                     {side * 0.85f, f.bottom + 0.35f, w.z + towards * 0.35f}, 0.14f, kShock));
        }
    }
    // Roll bar and exhaust.
    if (s.rollBar) {
        float z = s.shape == BodyShape::Pickup ? -0.7f : -1.0f;
        for (int side = -1; side <= 1; side += 2)
            m.Append(MeshShapes::Bar({side * 0.85f, f.bottom + 0.5f, z}, {side * 0.8f, roof + 0.35f, z}, 0.1f, kFrame));
        m.Append(MeshShapes::Bar({-0.8f, roof + 0.35f, z}, {0.8f, roof + 0.35f, z}, 0.1f, kFrame));
    }
    if (s.lightBar) {
        m.Append(MeshShapes::Box({0.0f, roof + 0.12f, 0.3f}, {1.6f, 0.18f, 0.22f}, kFrame));
        for (int k = 0; k < 4; ++k)
            m.Append(MeshShapes::Box({-0.6f + k * 0.4f, roof + 0.12f, 0.42f}, {0.26f, 0.13f, 0.03f}, kLamp));
    }
    if (s.stacks) {
        // Just behind the cab: its back wall is at -0.6 on the BigRig and at -0.5 on the Pickup.
        // The height below takes off the 1.2 at which the stack stands, so it ends 0.5 above the
        // roof.
        float z = s.shape == BodyShape::BigRig ? -0.75f : -0.62f;
        for (int side = -1; side <= 1; side += 2)
            m.Append(MeshShapes::Prism(0.09f, 0.09f, roof + 0.5f - 1.2f, 8, kChrome),
                     Pose{{side * 0.95f, 1.2f, z}, {}, Vector3::one()});
    } else {
        for (int side = -1; side <= 1; side += 2)
            m.Append(MeshShapes::Bar({side * 0.4f, 1.05f, -0.5f}, {side * 0.4f, 1.05f, f.rear - 0.25f}, 0.13f, kChrome));
    }
}

// Hung under the top edge of the windscreen, in the middle, where a driver glances up to it.
void PlaceRearMirror(TruckModel& t, BodyShape shape, const Frame& f) {
    const float b = f.bottom;
    switch (shape) {
        // On shapes with glass, the z has to lie behind the windscreen at the mirror's height.
        // Here the raked glass has come back to 0.85 - 0.35 * 0.42 / 0.55 = 0.58, and the mirror
        // hangs at 0.52.
        case BodyShape::Pickup: t.rearMirror = {0.0f, b + 1.12f, 0.52f}; break;
        case BodyShape::Muscle: t.rearMirror = {0.0f, b + 0.88f, 0.12f}; break;
        case BodyShape::Van: t.rearMirror = {0.0f, b + 1.3f, 1.08f}; break;
        case BodyShape::Buggy: t.rearMirror = {0.0f, b + 1.2f, 0.28f}; break;
        case BodyShape::BigRig: t.rearMirror = {0.0f, b + 1.42f, 1.36f}; break;
        case BodyShape::Bug: t.rearMirror = {0.0f, b + 0.86f, 1.0f}; break;
    }
    // The same offset for every shape, to the left, below and behind, so RearViewMirror works out
    // the same glass angle for each truck.
    t.driverEye = t.rearMirror + Vector3{-0.4f, -0.18f, -0.75f};
}

// The driver looks out through the windows: glass faces turned towards the seat are left out (from
// outside they lie behind the outer faces and were never seen).
void OpenGlassToTheDriver(MeshData& m, Vector3 eye) {
    for (std::vector<uint32_t>& tris : m.submeshes) {
        size_t kept = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const Vector3 centre = (m.vertices[a] + m.vertices[b] + m.vertices[c]) / 3.0f;
            const bool glass = m.colors[a] == kGlass;
            // Colour and normal of the first vertex stand for the whole triangle, which needs flat
            // faces of one colour. A positive dot product means the face looks at the eye. The
            // Van's windscreen panel loses its inner side this way; the Pickup's eye is inside the
            // glass block, whose faces look outward and stay.
            if (glass && Vector3::Dot(m.normals[a], eye - centre) > 0.0f) continue;
            // Packs the kept triangles forward in place. kept never passes i, so nothing unread is
            // overwritten; the vertices stay, unused ones included, so the remaining indices still
            // hold.
            tris[kept++] = a;
            tris[kept++] = b;
            tris[kept++] = c;
        }
        tris.resize(kept);
    }
}

}  // namespace

TruckModel TruckModel::Build(const TruckStyle& style) {
    TruckModel t;
    t.style = style;
    Frame f;
    float r = style.wheelRadius;
    float hx = style.trackWidth * 0.5f, hz = style.wheelbase * 0.5f;
    // Centres at height r put the tyres on the ground. The order is shared by TruckBuilder's wheel
    // names and by the axle pairs in BuildChassis.
    t.wheelCentres[0] = {-hx, r, hz};
    t.wheelCentres[1] = {hx, r, hz};
    t.wheelCentres[2] = {-hx, r, -hz};
    t.wheelCentres[3] = {hx, r, -hz};
    // Makes the decal slot exist up front, so the body has both submeshes for its two materials
    // whatever the shape adds.
    t.body.EnsureSubmesh(kDecalSlot);
    t.roofHeight = BuildBody(t.body, style, f);
    BuildChassis(t.chassis, style, f, t.wheelCentres, t.roofHeight);
    t.wheel = MeshShapes::Tyre(r, style.wheelWidth, r * 0.12f, 16, style.spokes, Color{0.85f, 0.85f, 0.85f, 1.0f},
                               kPaint, Color{0.75f, 0.75f, 0.75f, 1.0f});
    for (int side = -1; side <= 1; side += 2) {
        t.brakeLights.Append(MeshShapes::Box({side * 0.75f, f.bottom + 0.35f, f.rear - 0.02f}, {0.36f, 0.18f, 0.06f},
                                             Color{1.0f, 1.0f, 1.0f, 1.0f}));
        t.reverseLights.Append(MeshShapes::Box({side * 0.42f, f.bottom + 0.35f, f.rear - 0.02f},
                                               {0.16f, 0.14f, 0.05f}, Color{1.0f, 1.0f, 1.0f, 1.0f}));
    }
    t.length = f.front - f.rear + 0.5f;
    t.afterBurner = {0.0f, 1.2f, f.rear - 0.3f};
    t.propMount = {0.0f, t.roofHeight + 0.02f, 0.0f};
    t.centreOfMass = {0.0f, 1.0f, 0.1f};
    t.bodyBoxCentre = {0.0f, 1.45f, 0.0f};
    t.bodyBoxSize = {2.2f, 0.8f, f.front - f.rear + 0.4f};
    t.cabBoxCentre = {0.0f, (f.bottom + 0.4f + t.roofHeight) * 0.5f, 0.2f};
    // The box starts at bottom + 0.4 = 1.75, a little under the body box's top of 1.85, and ends
    // at the roof; a Pickup's 2.72 gives 0.97. The minimum of 0.3 takes over for a roof below 2.05
    // and keeps the size positive.
    t.cabBoxSize = {1.9f, std::max(0.3f, t.roofHeight - f.bottom - 0.4f), 1.6f};
    t.chaseCamera = {0.0f, 3.6f, -8.0f};
    t.hoodCamera = {0.0f, t.roofHeight - 0.25f, 0.9f};
    t.bumperCamera = {0.0f, 1.3f, f.front + 0.4f};
    PlaceRearMirror(t, style.shape, f);
    // Has to follow PlaceRearMirror, which sets driverEye, and BuildBody, since glass added later
    // would keep its inner faces.
    OpenGlassToTheDriver(t.body, t.driverEye);
    return t;
}

}  // namespace content
