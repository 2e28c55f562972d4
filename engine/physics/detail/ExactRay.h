#pragma once
// Private to engine/physics.
#include <vector>

#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// A ray test that is exact on the shapes we build: boxes, spheres and capsules solved directly,
// hulls by their face planes, meshes and terrain triangle by triangle, bodies child by child.
// (Bullet's own test runs convex shapes through an iterative cast that misses big boxes now and
// then, tilts their normals and can even flip them.) A ray that starts inside a solid does not hit
// it; every normal faces back along the ray. Allocates nothing.
class ExactRay {
public:
    // What the ray may hit: objects as the broadphase finds them, then each collider of an object
    // (child is the body's compound child, -1 for an object that is one collider).
    struct Filter {
        virtual bool Wants(const btBroadphaseProxy& proxy) const = 0;
        virtual bool Keeps(const btCollisionObject& object, int child) const = 0;

    protected:
        ~Filter() = default;
    };
    struct Hit {
        const btCollisionObject* object = nullptr;
        int child = -1;
        btScalar fraction = 1;  // along from..to
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
    };

    // The nearest hit on the segment from..to; false when there is none.
    static bool Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     const Filter& filter, Hit& hit);

    // Several short rays in one place (a body's wheels): the broadphase is asked once for what
    // lies in the box round them all, and each ray is then tried on those alone.
    class Near {
    public:
        // Everything the filter wants whose bounds touch the box lo..hi, in the broadphase's order.
        void Gather(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, const Filter& filter);
        // As Cast, for a segment inside the gathered box.
        bool Cast(const btVector3& from, const btVector3& to, const Filter& filter, Hit& hit) const;

    private:
        std::vector<const btBroadphaseProxy*> proxies_;
    };
};

}  // namespace eng
