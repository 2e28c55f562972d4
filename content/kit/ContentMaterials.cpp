/*
 * Registers by name the materials, paint and decal textures and surface grips that the content
 * uses, and gives typed access to many of them. Register stores a loader for each name, and the
 * loader builds the asset when Resources runs it, so registering costs no texture painting. The
 * accessors below Register spell the same names again and look them up, so Register has to run
 * first and a renamed asset must change in both places. Numbered names are tied to the truck
 * index.
 */
#include "content/kit/ContentMaterials.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/kit/TruckStyle.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace content {

using eng::Color;
using eng::Material;
using eng::Resources;

namespace {

// setup and name are copied into the loader, which may run long after the caller's variables are
// gone. Every material made here starts from the "Standard" shader, and setup changes only what
// differs.
template <class F>
void AddMaterial(std::string name, F setup) {
    Resources::RegisterAsset<Material>(name, [name, setup] {
        auto m = std::make_shared<Material>("Standard", name);
        setup(*m);
        return m;
    });
}

void Tinted(std::string name, Color c, float glossiness = 0.3f) {
    AddMaterial(std::move(name), [c, glossiness](Material& m) {
        m.SetColor(c);
        m.SetFloat("_Glossiness", glossiness);
    });
}

// Sets no glossiness, so these keep the shader's own default, unlike the Tinted ones.
void Glowing(std::string name, Color c, Color emission) {
    AddMaterial(std::move(name), [c, emission](Material& m) {
        m.SetColor(c);
        m.SetColor("_EmissionColor", emission);
    });
}

// A paint pattern for the detail slot: mid grey (no change under the doubling detail blend)
// with lighter and darker marks.
std::shared_ptr<eng::Texture2D> Pattern(int kind, const std::string& name) {
    const int n = 128;
    auto t = std::make_shared<eng::Texture2D>(n, n, eng::TextureFormat::RGBA32, true, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Adding 0.5 samples at the pixel's centre, so u and v stay strictly between 0 and 1.
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n, g = 0.5f;
            switch (kind) {
                // Four stripes across the texture: each period is 32 pixels, of which the first 8
                // are light.
                case 1: g = std::fmod(u * 4.0f, 1.0f) < 0.25f ? 0.75f : 0.5f; break;                  // stripes
                // The flame edge waves about four times across. Where the sine is 1 the light area
                // reaches v = 0.43, where it is -1 only 0.24.
                case 2: g = v < 0.35f + 0.15f * std::sin(u * 25.0f) * (1.0f - v) ? 0.8f : 0.5f; break;  // flames
                case 3: {                                                                             // camo
                    // Two crossed waves, the first bent by v, give uneven blobs. High values turn
                    // dark, low ones light, and the band between stays neutral.
                    float blob = std::sin(u * 11.0f + std::sin(v * 7.0f) * 2.0f) * std::sin(v * 9.0f + u * 3.0f);
                    g = blob > 0.3f ? 0.32f : (blob < -0.4f ? 0.62f : 0.5f);
                    break;
                }
                // Squares of 16 pixels, eight to a side. The one at pixel (0, 0) has an even sum
                // and is light.
                case 4: g = ((x / 16 + y / 16) % 2) ? 0.32f : 0.68f; break;                           // checker
                // A vertical line that swings 0.125 either side of the middle as v changes, 0.12
                // wide.
                case 5: g = std::fabs(u - 0.5f - 0.25f * std::sin(v * 20.0f) * 0.5f) < 0.06f ? 0.85f : 0.5f; break;
                default: break;
            }
            t->SetPixel(x, y, Color{g, g, g, 1.0f});
        }
    t->Apply();
    return t;
}

// Distance from p to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay, wx = px - ax, wy = py - ay;
    // t is the nearest point's place along a-b, held to 0..1 so that the ends are round. For a
    // segment of no length 0/0 gives NaN, which fmin drops in favour of 1, and the result is the
    // distance to that single point.
    float t = std::fmax(0.0f, std::fmin(1.0f, (wx * dx + wy * dy) / (dx * dx + dy * dy)));
    return std::hypot(wx - t * dx, wy - t * dy);
}

// A decal sticker: white marks on a clear ground (the decal's tint colours them), one per kind.
bool DecalInk(int kind, float u, float v) {
    const float cx = u - 0.5f, cy = v - 0.5f, r = std::hypot(cx, cy);
    switch (kind) {
        case 0:  // number plate: a ring round a 1
            return (r > 0.36f && r < 0.44f) || Segment(u, v, 0.5f, 0.25f, 0.5f, 0.75f) < 0.05f ||
                   Segment(u, v, 0.5f, 0.75f, 0.4f, 0.66f) < 0.05f;
        case 1:  // racing stripes
            // Bands repeat every 0.5 of u + v, centred on 0.25, 0.75 and so on. The disc covers
            // sums from about 0.32 to 1.68, so only the bands at 0.75 and 1.25 show.
            return std::fabs(std::fmod(u + v + 2.0f, 0.5f) - 0.25f) < 0.07f && r < 0.48f;
        case 2: {  // sun: a disc and twelve rays
            // Turns the angle into ray units of 30 degrees, so a whole number is the middle of a
            // ray. The 0.18 below makes each ray 5.4 degrees wide on either side.
            const float a = std::atan2(cy, cx) * 12.0f / 6.2831853f;
            return r < 0.2f || (r > 0.26f && r < 0.45f && std::fabs(a - std::round(a)) < 0.18f);
        }
        case 3: {  // skull: a round head with two eyes, a jaw below
            const bool head = std::hypot(cx, (cy - 0.06f) * 1.1f) < 0.3f;
            const bool jaw = std::fabs(cx) < 0.16f && cy < -0.12f && cy > -0.34f;
            // The absolute value mirrors one eye to both sides.
            const bool eye = std::hypot(std::fabs(cx) - 0.12f, cy - 0.04f) < 0.08f;
            // These are the dark gaps, taken out of the jaw. Adding 1 keeps fmod's argument
            // positive and also centres a gap on cx = 0, with others every 0.08 to either side.
            const bool teeth = jaw && std::fabs(std::fmod(cx + 1.0f, 0.08f) - 0.04f) < 0.01f && cy < -0.22f;
            return (head || jaw) && !eye && !teeth;
        }
        case 4: {  // scorpion: a body, claws and the tail curled over it
            // Scaling cx by 1.6 narrows the circle to an upright oval, 0.1 by 0.16 in half sizes.
            const bool body = std::hypot(cx * 1.6f, cy + 0.12f) < 0.16f;
            const bool claws = Segment(u, v, 0.4f, 0.3f, 0.24f, 0.18f) < 0.04f ||
                               Segment(u, v, 0.6f, 0.3f, 0.76f, 0.18f) < 0.04f;
            const float tr = std::hypot(cx, cy - 0.1f);
            // A ring round (0.5, 0.6) left open below v = 0.45; the sting is laid over its left
            // end.
            const bool tail = tr > 0.22f && tr < 0.28f && cy > -0.05f;
            const bool sting = Segment(u, v, 0.26f, 0.62f, 0.32f, 0.46f) < 0.035f;
            return body || claws || tail || sting;
        }
        // Takes kind 5 and any number not listed above.
        default:  // lightning bolt
            return Segment(u, v, 0.62f, 0.92f, 0.4f, 0.52f) < 0.06f ||
                   Segment(u, v, 0.4f, 0.52f, 0.6f, 0.5f) < 0.06f ||
                   Segment(u, v, 0.6f, 0.5f, 0.38f, 0.08f) < 0.06f;
    }
}

std::shared_ptr<eng::Texture2D> DecalSticker(int kind, const std::string& name) {
    const int n = 256;
    auto t = std::make_shared<eng::Texture2D>(n, n, eng::TextureFormat::RGBA32, true, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool ink = DecalInk(kind, (x + 0.5f) / n, (y + 0.5f) / n);
            // Clear pixels are white too and differ only in alpha, so filtering at the edge of a
            // mark blends towards transparent white and not a dark fringe.
            t->SetPixel(x, y, ink ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 0.0f});
        }
    t->Apply();
    return t;
}

// Makes one picture loadable under two types. The Texture loader asks for the Texture2D of the
// same name and casts it, so the drawing code is given only once.
template <class Make>
void RegisterTexture(const std::string& name, Make make) {
    Resources::RegisterAsset<eng::Texture2D>(
        name, std::function<std::shared_ptr<eng::Texture2D>()>([name, make] { return make(name); }));
    Resources::RegisterAsset<eng::Texture>(name, [name] {
        return std::static_pointer_cast<eng::Texture>(Resources::LoadAsset<eng::Texture2D>(name));
    });
}

}  // namespace

void ContentMaterials::Register() {
    AddMaterial("Content/World", [](Material& m) { m.SetFloat("_Glossiness", 0.1f); });
    Glowing("Content/BrakeLight", Color{0.55f, 0.05f, 0.04f, 1.0f}, Color{0.25f, 0.0f, 0.0f, 1.0f});
    Glowing("Content/Lamp", Color{1.0f, 0.97f, 0.85f, 1.0f}, Color{0.9f, 0.85f, 0.6f, 1.0f});
    Glowing("Content/Glow", Color{1.0f, 0.45f, 0.1f, 1.0f}, Color{1.0f, 0.4f, 0.05f, 1.0f});
    Glowing("Content/Neon", Color{0.1f, 0.9f, 0.9f, 1.0f}, Color{0.1f, 0.9f, 0.9f, 1.0f});

    // One set of six materials per truck index, from the player's style and the rival's. An index
    // outside 0 to kCount - 1 has no material under these names.
    for (int i = 0; i < TruckStyle::kCount; ++i) {
        TruckStyle s = TruckStyle::ForIndex(i);
        std::string n = std::to_string(i);
        Tinted("PlayerDefaultMaterial/BuggyMaterial" + n, s.body, 0.6f);
        Tinted("TruckDecalMaterial/Buggy" + n, s.stripe, 0.6f);
        Tinted("PlayerRimDefaultMaterial/BuggyRimMaterial" + n, s.rim, 0.8f);
        Tinted("TyreMaterials/Buggy" + n, s.tyre, 0.05f);
        TruckStyle rival = TruckStyle::Opponent(i);
        Tinted("AIPaintMaterial/Buggy" + n, rival.body, 0.5f);
        Tinted("AIDecalMaterial/Buggy" + n, rival.stripe, 0.5f);
    }
    Tinted("RimMaterials/Steel", Color{0.72f, 0.73f, 0.75f, 1.0f}, 0.7f);
    Tinted("RimMaterials/Chrome", Color{0.92f, 0.93f, 0.96f, 1.0f}, 0.95f);
    Tinted("RimMaterials/Gold", Color{0.95f, 0.75f, 0.25f, 1.0f}, 0.9f);
    Tinted("RimMaterials/Black", Color{0.12f, 0.12f, 0.13f, 1.0f}, 0.6f);
    Tinted("RimMaterials/Rust", Color{0.6f, 0.3f, 0.15f, 1.0f}, 0.2f);
    Glowing("RimMaterials/Neon", Color{0.2f, 1.0f, 0.6f, 1.0f}, Color{0.1f, 0.6f, 0.35f, 1.0f});
    Tinted("AIMaterials/Rust", Color{0.55f, 0.28f, 0.16f, 1.0f}, 0.2f);
    Tinted("AIMaterials/Teal", Color{0.12f, 0.5f, 0.52f, 1.0f}, 0.5f);
    Tinted("AIMaterials/Sand", Color{0.82f, 0.7f, 0.48f, 1.0f}, 0.3f);

    // The position in this list is the kind number passed to Pattern, so the order must follow its
    // cases; "Plain" is 0, which has none.
    const char* patterns[] = {"Plain", "Stripes", "Flames", "Camo", "Checker", "Lightning"};
    for (int k = 0; k < 6; ++k) {
        std::string name = std::string("PaintTextures/") + patterns[k];
        Resources::RegisterAsset<eng::Texture2D>(name, [k, name] { return Pattern(k, name); });
        Resources::RegisterAsset<eng::Texture>(name, [name] {
            return std::static_pointer_cast<eng::Texture>(Resources::LoadAsset<eng::Texture2D>(name));
        });
    }

    // Same rule as for the patterns: the position is the kind DecalInk draws, and "Lightning", at
    // 5, falls to its default.
    const char* decals[] = {"Number", "Stripe", "Sun", "Skull", "Scorpion", "Lightning"};
    for (int k = 0; k < 6; ++k)
        RegisterTexture(std::string("Decals/") + decals[k],
                        [k](const std::string& name) { return DecalSticker(k, name); });

    struct Grip {
        SurfaceLayer layer;
        float friction;
    };
    // Static and dynamic friction are set equal, so a surface grips the same before and after it
    // starts to slide. The values run from 0.95 on asphalt down to 0.45 in mud.
    for (Grip g : {Grip{SurfaceLayer::Asphalt, 0.95f}, Grip{SurfaceLayer::Dirt, 0.75f}, Grip{SurfaceLayer::Sand, 0.6f},
                   Grip{SurfaceLayer::Grass, 0.65f}, Grip{SurfaceLayer::Mud, 0.45f},
                   Grip{SurfaceLayer::Gravel, 0.68f}}) {
        std::string name = SurfaceLayerName(g.layer);
        Resources::RegisterAsset<eng::PhysicMaterial>("PhysicMaterials/" + name, [name, g] {
            auto m = std::make_shared<eng::PhysicMaterial>(name);
            m->dynamicFriction = g.friction;
            m->staticFriction = g.friction;
            return m;
        });
    }
    // Registered apart from the loop, as it has no SurfaceLayer entry there and is the only one
    // given a bounciness.
    Resources::RegisterAsset<eng::PhysicMaterial>("PhysicMaterials/Concrete", [] {
        auto m = std::make_shared<eng::PhysicMaterial>("Concrete");
        m->dynamicFriction = m->staticFriction = 0.5f;
        m->bounciness = 0.15f;
        return m;
    });
}

std::shared_ptr<Material> ContentMaterials::Named(const std::string& name) { return Resources::LoadAsset<Material>(name); }
std::shared_ptr<Material> ContentMaterials::World() { return Named("Content/World"); }
std::shared_ptr<Material> ContentMaterials::BrakeLight() { return Named("Content/BrakeLight"); }
std::shared_ptr<Material> ContentMaterials::Lamp() { return Named("Content/Lamp"); }
std::shared_ptr<Material> ContentMaterials::Glow() { return Named("Content/Glow"); }
std::shared_ptr<Material> ContentMaterials::Neon() { return Named("Content/Neon"); }
std::shared_ptr<Material> ContentMaterials::Paint(int truck) {
    return Named("PlayerDefaultMaterial/BuggyMaterial" + std::to_string(truck));
}
std::shared_ptr<Material> ContentMaterials::Decal(int truck) { return Named("TruckDecalMaterial/Buggy" + std::to_string(truck)); }
std::shared_ptr<Material> ContentMaterials::DefaultRim(int truck) {
    return Named("PlayerRimDefaultMaterial/BuggyRimMaterial" + std::to_string(truck));
}
std::shared_ptr<Material> ContentMaterials::Tyre(int truck) { return Named("TyreMaterials/Buggy" + std::to_string(truck)); }
// Builds the name through SurfaceLayerName just as Register does, so a layer left out of the grip
// list has nothing registered under its name here.
std::shared_ptr<eng::PhysicMaterial> ContentMaterials::Surface(SurfaceLayer layer) {
    return Resources::LoadAsset<eng::PhysicMaterial>(std::string("PhysicMaterials/") + SurfaceLayerName(layer));
}
std::shared_ptr<eng::PhysicMaterial> ContentMaterials::Concrete() {
    return Resources::LoadAsset<eng::PhysicMaterial>("PhysicMaterials/Concrete");
}

}  // namespace content
