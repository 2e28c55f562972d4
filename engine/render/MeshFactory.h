#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace eng {

// Procedural meshes for content that has no model files. All are centred on the origin, Y up, with
// clockwise front faces; `flat` gives every face its own normal (the game's low-poly look).
class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    // Along Y, from -height/2 to +height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16,
                                          bool capped = true, bool flat = true);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8, bool flat = false);
    // Along Y; height is the full length including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int capRings = 4, bool flat = false);
    // Facing +Y in the XZ plane, uv 0..1 over the whole plane.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int xSegments = 1,
                                       int zSegments = 1);
    // Sweeps a 2-D profile (x to the path's right, y up) along a path. Profile points listed clockwise
    // as seen looking along the path face outward. closedProfile joins the last profile point to the
    // first; closedPath joins the path's end to its start. uv.x runs along the profile, uv.y is the
    // distance along the path divided by uvPerMetre.
    static std::shared_ptr<Mesh> Extrude(std::span<const Vector2> profile, std::span<const Vector3> path,
                                         bool closedProfile, bool closedPath, float uvPerMetre = 1.0f);

    // One placed copy of a mesh for Combine, written into the given sub-mesh of the result, its
    // vertex colours multiplied by color.
    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4x4 transform = Matrix4x4::identity();
        int subMesh = 0;
        Color32 color = Color32(255, 255, 255, 255);
    };
    // Merges parts into one mesh: fewer draws, which matters more than triangles on software GL.
    // Normals are carried through each part's transform; parts tinted by colour let one material
    // draw many colours.
    static std::shared_ptr<Mesh> Combine(std::span<const Part> parts, int subMeshCount = 1);
    // Gives every triangle its own three vertices with the face normal.
    static void Flatten(Mesh& mesh);
};

}  // namespace eng
