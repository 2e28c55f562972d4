#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "game/vehicles/MarkSection.h"

namespace eng {
class Material;
class Mesh;
class MeshFilter;
}  // namespace eng

namespace game {

// The scene's one skid-mark mesh: a ring of MAX_MARKS sections that every wheel lays its trails
// into. A new section joins the one before it with a quad; once the ring is full the oldest section
// and its quad give way. The mesh is sent to the GPU once a frame, and only the quads that changed.
class Skidmark : public eng::Behaviour {
public:
    static constexpr int MAX_MARKS = 1024;
    static constexpr float MARK_WIDTH = 0.35f;
    static constexpr float GROUND_OFFSET = 0.02f;
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;
    // A trail never bridges a longer gap than this (a truck put back on the road while its wheels
    // spin, or a section since overwritten by another trail): it starts afresh instead.
    static constexpr float MAX_TRAIL_GAP = 10.0f;

    std::shared_ptr<eng::Material> skidmarksMaterial;

    int markIndex = 0;  // the slot the next section goes into
    std::vector<MarkSection> skidmarks;
    std::vector<eng::Vector3> vertices;
    std::vector<eng::Vector3> normals;
    std::vector<eng::Vector4> tangents;
    std::vector<eng::Color32> colors;
    std::vector<eng::Vector2> uvs;
    std::vector<int> triangles;
    bool updated = false;
    bool haveSetBounds = false;

    // Lays a section at pos continuing the trail that ends at lastIndex (-1, or anything outside the
    // ring, or one farther than MAX_TRAIL_GAP away, starts a new trail). Returns the section that now
    // ends the trail: the new one, the old one when pos is closer than MIN_DISTANCE to it, or -1 for
    // a negative intensity.
    int AddSkidMark(eng::Vector3 pos, eng::Vector3 normal, float intensity, int lastIndex);
    // Wipes every mark.
    void ClearSkidmarks();

    const std::shared_ptr<eng::Mesh>& marksMesh() const { return marksMesh_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void CreateArrays();
    void UpdateSkidmarksMesh(int slot);
    void Upload();

    std::shared_ptr<eng::Mesh> marksMesh_;
    eng::Ref<eng::MeshFilter> filter_;
    bool meshFilled_ = false;  // the mesh holds full-sized arrays, so quads can be rewritten in place
    int changedFirst_ = -1, changedLast_ = -1;  // slots rewritten since the last upload
};

}  // namespace game
