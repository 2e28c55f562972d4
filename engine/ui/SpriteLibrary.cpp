/*
 * Paints the interface's shapes into one shared texture from distance functions and finds them by
 * name. The first call to any of the public functions builds the library, which places the
 * built-in entries in order. Add later goes through the same Place and Draw steps, continuing from
 * the same pen position. Sprites are kept in a list that is searched linearly, and nothing is
 * removed from it, so a placed sprite keeps its region.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace eng {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPad = 2;

// Signed distances in pixels (negative inside).
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
// hx and hy are half extents and r is the corner radius. With hx = hy = 31 and r = 18, the point
// (31, 0) gives qx = 18 and qy = -13, so 18 + 0 - 18 = 0, on the edge; the centre gives -13 - 18 =
// -31.
float RoundedBox(float px, float py, float hx, float hy, float r) {
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// Projects the point onto the line and clamps to its ends, which makes a bar with round caps. The
// two ends must differ, because the squared length is the divisor.
float Segment(float px, float py, float ax, float ay, float bx, float by, float halfWidth) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float h = Mathf::Clamp01((pax * bax + pay * bay) / (bax * bax + bay * bay));
    return Len(pax - bax * h, pay - bay * h) - halfWidth;
}
// Convex polygon by its edges' half-planes (counter-clockwise points); exact inside, close outside.
float Convex(float px, float py, std::initializer_list<std::pair<float, float>> pts) {
    const auto* p = pts.begin();
    const size_t n = pts.size();
    float d = -1e9f;
    for (size_t i = 0; i < n; ++i) {
        const auto [ax, ay] = p[i];
        const auto [bx, by] = p[(i + 1) % n];
        const float ex = bx - ax, ey = by - ay, len = Len(ex, ey);
        // Positive to the right of the edge, which is outside for counter-clockwise points;
        // clockwise points would turn the shape inside out. The largest of these distances is the
        // nearest edge for a point inside. Neighbouring points must differ, since len divides.
        d = std::max(d, ((px - ax) * ey - (py - ay) * ex) / len);
    }
    return d;
}
struct Entry {
    std::string name;
    int w, h;
    float border;              // sliced border on every side, pixels
    SpriteLibrary::Shape sdf;  // centre-relative pixel position -> distance
};

// Owns the atlas, its sprites and the packing state: penX and penY are the corner of the next free
// cell, and shelf is the tallest sprite in the current row.
struct Library {
    std::shared_ptr<Texture2D> texture;
    std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> sprites;
    std::shared_ptr<Sprite> white;
    int penX = kPad, penY = kPad, shelf = 0;

    Library() {
        // Drawn near 1:1 on screen, so no mipmaps: plain bilinear is cheaper to sample.
        texture = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::RGBA32, false, "UIAtlas");
        texture->wrapMode = TextureWrapMode::Clamp;
        texture->filterMode = FilterMode::Bilinear;
        // Distances combine by arithmetic: min joins two shapes, subtracting a number grows one,
        // and fabs(d) - w keeps a band w to each side of the outline. The ring thus covers radii
        // 49 to 63. SoftShadow's 0.25 slope stretches the edge, so its alpha rises from 0 at 4
        // pixels inside the box to full at 8.
        const std::vector<Entry> entries = {
            {"UI/White", 8, 8, 0, [](float, float) { return -10.0f; }},
            {"UI/RoundedRect", 64, 64, 24, [](float x, float y) { return RoundedBox(x, y, 31, 31, 18); }},
            {"UI/RoundedRectLarge", 128, 128, 48, [](float x, float y) { return RoundedBox(x, y, 63, 63, 40); }},
            {"UI/RoundedOutline", 64, 64, 24,
             [](float x, float y) { return std::fabs(RoundedBox(x, y, 29, 29, 16)) - 2.0f; }},
            {"UI/FocusRing", 64, 64, 24,
             [](float x, float y) { return std::fabs(RoundedBox(x, y, 28, 28, 20)) - 2.5f; }},
            {"UI/Circle", 128, 128, 63, [](float x, float y) { return Len(x, y) - 63.0f; }},
            {"UI/Ring", 128, 128, 0, [](float x, float y) { return std::fabs(Len(x, y) - 56.0f) - 7.0f; }},
            {"UI/SoftShadow", 64, 64, 28,
             [](float x, float y) { return RoundedBox(x, y, 31, 31, 24) * 0.25f + 1.5f; }},
            {"Icon/Arrow", 64, 64, 0,
             [](float x, float y) {
                 return std::min(Segment(x, y, -14, 18, 10, 0, 5), Segment(x, y, -14, -18, 10, 0, 5));
             }},
            {"Icon/ArrowDown", 64, 64, 0,
             [](float x, float y) {
                 return std::min(Segment(x, y, -18, 10, 0, -10, 5), Segment(x, y, 18, 10, 0, -10, 5));
             }},
            {"Icon/Check", 64, 64, 0,
             [](float x, float y) {
                 return std::min(Segment(x, y, -20, 2, -6, -14, 5.5f), Segment(x, y, -6, -14, 22, 16, 5.5f));
             }},
            {"Icon/Cross", 64, 64, 0,
             [](float x, float y) {
                 return std::min(Segment(x, y, -16, -16, 16, 16, 5), Segment(x, y, -16, 16, 16, -16, 5));
             }},
            {"Icon/Play", 64, 64, 0,
             [](float x, float y) { return Convex(x, y, {{-14, -22}, {22, 0}, {-14, 22}}) - 2.0f; }},
            {"Icon/Pause", 64, 64, 0,
             [](float x, float y) {
                 return std::min(RoundedBox(x + 11, y, 6, 22, 3), RoundedBox(x - 11, y, 6, 22, 3));
             }},
        };
        for (const Entry& e : entries) Place(e);
        texture->Apply();
        // Relies on UI/White being the first entry in the list above.
        white = sprites.front().second;
    }

    // Packs left to right in shelves, one shelf after another; null when the atlas is full.
    std::shared_ptr<Sprite> Place(const Entry& e) {
        // The built-in entries up to Icon/Play fill the first shelf and leave penX at 996.
        // Icon/Pause would need 996 + 64 + 2 = 1062, so it wraps to y = 2 + 128 + 2 = 132.
        const bool wrap = penX + e.w + kPad > kAtlasSize;
        const int y = wrap ? penY + shelf + kPad : penY;
        // Tested before the pen moves, so a sprite that is refused changes nothing and a smaller
        // one can still fit.
        if (kPad + e.w + kPad > kAtlasSize || y + e.h + kPad > kAtlasSize) return nullptr;
        if (wrap) {
            penX = kPad;
            penY = y;
            shelf = 0;
        }
        Draw(e, penX, penY);
        Vector4 border(e.border, e.border, e.border, e.border);
        Rect rect(static_cast<float>(penX), static_cast<float>(penY), static_cast<float>(e.w),
                  static_cast<float>(e.h));
        // Only the inner 4x4 of the 8x8 block is used, so bilinear samples at its edge still blend
        // solid texels.
        if (e.name == "UI/White") rect = Rect(rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4);
        auto sprite = Sprite::Create(texture, rect, border, e.name);
        sprites.emplace_back(e.name, sprite);
        penX += e.w + kPad;
        shelf = std::max(shelf, e.h);
        return sprite;
    }

    void Draw(const Entry& e, int ox, int oy) {
        if (!texture->hasPixels()) return;  // never drawn: no need to paint it
        const float cx = static_cast<float>(e.w) * 0.5f, cy = static_cast<float>(e.h) * 0.5f;
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x) {
                // Samples at pixel centres: in a 64-wide sprite, column 0 is at -31.5 and column
                // 63 at 31.5.
                const float d = e.sdf(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // The edge fades over one pixel: a distance of 0 gives half coverage and alpha
                // 128, -0.5 or less is solid, and 0.5 or more is clear.
                const float coverage = Mathf::Clamp01(0.5f - d);
                texture->SetPixel32(ox + x, oy + y, Color32(255, 255, 255, static_cast<uint8_t>(coverage * 255.0f + 0.5f)));
            }
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Get(std::string_view name) {
    for (const auto& [n, s] : Lib().sprites)
        if (n == name) return s;
    Log::WarningOnce("sprite:" + std::string(name), "Sprite not found: " + std::string(name));
    return nullptr;
}

std::shared_ptr<Sprite> SpriteLibrary::Add(std::string name, int width, int height, float border,
                                           Shape shape) {
    Library& lib = Lib();
    // The name is looked up before the arguments are checked, so repeating a known name returns
    // its sprite even with a bad size or no shape.
    for (const auto& [n, s] : lib.sprites)
        if (n == name) return s;
    if (width <= 0 || height <= 0 || !shape) {
        Log::Error("Sprite " + name + " has no size or shape; not drawn");
        return nullptr;
    }
    auto sprite = lib.Place({name, width, height, border, std::move(shape)});
    if (!sprite) {
        Log::Error("The interface atlas is full; sprite " + name + " not drawn");
        return nullptr;
    }
    // The sprite's y is the first row Draw painted, so only the new rows are applied. The inset of
    // UI/White doesn't disturb this, as that name is already taken.
    const int row = static_cast<int>(sprite->rect().y);
    lib.texture->Apply(row, row + height);
    return sprite;
}

std::vector<std::string> SpriteLibrary::names() {
    std::vector<std::string> out;
    for (const auto& [n, s] : Lib().sprites) out.push_back(n);
    return out;
}

const std::shared_ptr<Texture2D>& SpriteLibrary::atlas() { return Lib().texture; }
const std::shared_ptr<Sprite>& SpriteLibrary::white() { return Lib().white; }

}  // namespace eng
