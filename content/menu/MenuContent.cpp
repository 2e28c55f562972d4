/*
 * Turns the truck catalogue, track plans and arena plans into the records the menu shows, and
 * makes the textures behind its paint and rim choices. Register comes first, because BodyColors
 * and Rims load textures under the names it registers. Truck, paint and rim prices are read from a
 * temporary profile filled by FillCatalogue, while track and arena prices come from tables here.
 * KeyClashes checks the finished names, since each one doubles as the store key of its unlock.
 */
#include "content/menu/MenuContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "content/arenas/ArenaPlans.h"
#include "content/catalogue/Catalogue.h"
#include "content/kit/TruckStyle.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackPlans.h"
#include "content/trucks/TruckStats.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Format.h"
#include "engine/render/Texture2D.h"
#include "game/profile/SaveUserData.h"

namespace content {

using eng::Color;
using eng::Resources;
using game::RaceManager;

namespace {

// The position is the paint's ID and its index into carPaintPrices, and the text is both the shown
// name and part of the resource paths. Reordering the list therefore moves the prices, and
// renaming an entry changes which pattern is loaded.
constexpr const char* kPaints[] = {"Plain", "Stripes", "Flames", "Camo", "Checker", "Lightning"};

struct RimColour {
    const char* name;
    Color colour;
};
// As with the paints, the position is the rim's ID and price index, and the name is part of its
// texture paths.
const RimColour kRims[] = {
    {"Steel", Color{0.72f, 0.73f, 0.75f, 1.0f}}, {"Chrome", Color{0.92f, 0.93f, 0.96f, 1.0f}},
    {"Gold", Color{0.95f, 0.75f, 0.25f, 1.0f}},  {"Black", Color{0.12f, 0.12f, 0.13f, 1.0f}},
    {"Rust", Color{0.6f, 0.3f, 0.15f, 1.0f}},    {"Neon", Color{0.2f, 1.0f, 0.6f, 1.0f}},
};

// Keys the game itself keeps in the store: a menu name equal to one of them would share its slot.
const char* const kSystemKeys[] = {
    "Currency", "Trophies", "Ads", "Name", "Avatar", "Mode", "Laps", "Opponents", "LevelInt", "RaceType",
    "AiDifficulty", "PlayerVehicle", "PlayerName", "PlayerDefaultMaterial", "PlayerDefaultRimMaterial",
    "Tutorial", "SelectedVehicle", "RaceNo", "FreeMode", "Freemode", "Tournament", "SelectedMap",
    "StadiumUnlock", "Selected_Car", "selectedCharacter", "MenuTutorial", "TrackAd", "CarAd", "Daily Reward",
    "MenuReward", "rewardnormal", "UnlockFreeMode", "Open_stadium_Panel", "DailyRewardValue", "RewardedVideo",
    "conversion_event", "quality", "Controller", "GraphicLevel", "playerSteeringSteering", "MusicSound",
    "SFXSound", "selectedSteeringWheel", "MobileControlType", "AutoAcceleration", "MasterVolume",
    "setMusicVal", "setVfxVal", "Counter", "PrivacyPolicySet", "firstTime",
};

// One flat colour, so 4 x 4 pixels are enough at any size; Apply follows once they are all set.
std::shared_ptr<eng::Texture2D> Solid(const Color& c, const std::string& name) {
    auto t = std::make_shared<eng::Texture2D>(4, 4, eng::TextureFormat::RGBA32, false, name);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return t;
}

// A body pattern for the truck's own paint: white (the paint as it is) with darker marks, so it
// multiplies over whatever colour the truck wears.
std::shared_ptr<eng::Texture2D> PaintOverlay(int k, const std::string& name) {
    // Without a pattern the result is a 4 x 4 texture with g at 0.5, which works out as pure white
    // and leaves the paint unchanged.
    auto pattern = Resources::LoadAsset<eng::Texture2D>(std::string("PaintTextures/") + kPaints[k]);
    // The width is used for both sides, so a pattern is expected to be square.
    const int n = pattern ? pattern->width() : 4;
    auto t = std::make_shared<eng::Texture2D>(n, n, eng::TextureFormat::RGBA32, true, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Only red is read, so patterns count as greyscale. Mid-grey gives 1, the plain paint,
            // and both directions darken from there: 0.25 gives 1 - 0.25 x 2.2 = 0.45, 0 gives
            // -0.1 clamped to 0, and 1 gives 1 - 0.5 x 1.2 = 0.4.
            const float g = pattern ? pattern->GetPixel(x, y).r : 0.5f;
            // Dark marks stay darkest, light ones a softer shade, so two-tone patterns keep both tones.
            const float v = std::clamp(g < 0.5f ? 1.0f - (0.5f - g) * 2.2f : 1.0f - (g - 0.5f) * 1.2f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color{v, v, v, 1.0f});
        }
    t->Apply();
    return t;
}

// The rim colour over a truck's own rim tint: the tint is divided out where it can be.
Color OverRim(const Color& want, const Color& tint) {
    // The texture is multiplied by the tint, so want / tint brings the wanted colour back: 0.12
    // over a tint of 0.8 is stored as 0.15. A texture can only darken, so 0.95 over 0.8 is clamped
    // to 1 and shows as 0.8. A tint of 0.01 or less gives 1 instead of a division by almost
    // nothing.
    auto ch = [](float w, float t) { return t > 0.01f ? std::clamp(w / t, 0.0f, 1.0f) : 1.0f; };
    return Color{ch(want.r, tint.r), ch(want.g, tint.g), ch(want.b, tint.b), 1.0f};
}

// Gives names such as "MenuRimTextures/Gold/2". Register and Rims both build the name here, so
// what is registered is what gets loaded.
std::string RimTextureName(int rim, int truck) {
    return std::string("MenuRimTextures/") + kRims[rim].name + "/" + std::to_string(truck);
}

// A plan's centreline, drawn in teal on a dark card.
std::shared_ptr<eng::Sprite> Picture(const std::vector<eng::Vector3>& points, const std::string& name) {
    const int w = 256, h = 160;
    auto t = std::make_shared<eng::Texture2D>(w, h, eng::TextureFormat::RGBA32, false, name);
    const Color back{0.09f, 0.08f, 0.08f, 1.0f}, line{0.16f, 0.75f, 0.72f, 1.0f}, start{0.95f, 0.55f, 0.16f, 1.0f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, back);
    // Fewer than two points leave the plain dark card.
    if (points.size() >= 2) {
        float minX = points[0].x, maxX = minX, minZ = points[0].z, maxZ = minZ;
        for (const eng::Vector3& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
        const float margin = 14.0f;
        // One scale for both axes keeps the track's proportions, and the tighter fit wins: 400 by
        // 200 units gives min(228 / 400, 132 / 200) = 0.57. The floor of 1 avoids dividing by zero
        // when the points have no extent along an axis.
        const float s = std::min((w - 2 * margin) / std::max(maxX - minX, 1.0f), (h - 2 * margin) / std::max(maxZ - minZ, 1.0f));
        // The spare room is split evenly; in the same example the height takes 114 of 160 pixels,
        // so oy is 23.
        const float ox = (w - (maxX - minX) * s) * 0.5f, oy = (h - (maxZ - minZ) * s) * 0.5f;
        // Draws a filled disc of radius r and skips any pixel outside the picture.
        auto dot = [&](float px, float py, const Color& c, int r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
                    if (x >= 0 && x < w && y >= 0 && y < h && dx * dx + dy * dy <= r * r) t->SetPixel(x, y, c);
                }
        };
        for (size_t i = 0; i < points.size(); ++i) {
            const eng::Vector3& a = points[i];
            // The modulo joins the last point back to the first, which closes the lap.
            const eng::Vector3& b = points[(i + 1) % points.size()];
            const float ax = ox + (a.x - minX) * s, ay = oy + (a.z - minZ) * s;
            const float bx = ox + (b.x - minX) * s, by = oy + (b.z - minZ) * s;
            // About one dot per pixel of length, so the line has no gaps. The minimum of 1 keeps
            // two equal points from dividing by zero below.
            const int steps = std::max(1, static_cast<int>(std::hypot(bx - ax, by - ay)));
            for (int k = 0; k <= steps; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(steps);
                dot(ax + (bx - ax) * f, ay + (by - ay) * f, line, 2);
            }
        }
        // Drawn last so that the start marker lies on top of the line.
        dot(ox + (points[0].x - minX) * s, oy + (points[0].z - minZ) * s, start, 5);
    }
    t->Apply();
    return eng::Sprite::Create(t, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {}, name);
}

// A lap's length as shown ("2.4 km"); worked out once per track and process, as a layout is not free.
std::string LengthText(const TrackPlan& plan) {
    static std::mutex lock;
    static std::map<std::string, float> metres;
    float m = 0;
    {
        // Held while the layout is built as well, so two threads cannot both work out the same
        // track or change the map together.
        std::lock_guard<std::mutex> hold(lock);
        auto it = metres.find(plan.sceneName);
        if (it == metres.end()) it = metres.emplace(plan.sceneName, TrackLayout(plan).length()).first;
        m = it->second;
    }
    // One decimal of a kilometre: 2437 m reads "2.4 km".
    return eng::Format::Fixed(m / 1000.0, 1) + " km";
}

// The race type each track opens with: the first two are plain races, the others show the modes.
const RaceManager::RaceType kTrackTypes[10] = {
    RaceManager::RaceType::Circuit,     RaceManager::RaceType::Circuit,   RaceManager::RaceType::LapKnockout,
    RaceManager::RaceType::TimeTrial,   RaceManager::RaceType::Circuit,   RaceManager::RaceType::Checkpoints,
    RaceManager::RaceType::Elimination, RaceManager::RaceType::SpeedTrap, RaceManager::RaceType::Drift,
    RaceManager::RaceType::Circuit,
};
// The track tables go by position in TrackPlans::All(), so reordering the plans moves race types,
// prices and ads to other tracks. The two zero prices match the two tracks that Tracks unlocks
// from the start.
const int kTrackPrices[10] = {0, 0, 1500, 2500, 4000, 5500, 7500, 9500, 12000, 15000};
const int kTrackAds[10] = {0, 0, 2, 2, 3, 3, 4, 4, 5, 5};
// The arena tables go by stadium number less one, with the free mode arena left out of the count.
const int kArenaPrices[7] = {0, 2000, 3500, 5000, 7000, 9000, 12000};
const int kArenaAds[7] = {0, 2, 2, 3, 3, 4, 5};
const int kArenaRewards[7] = {500, 750, 1000, 1250, 1500, 2000, 2500};

}  // namespace

void MenuContent::Register() {
    for (int k = 0; k < 6; ++k) {
        const std::string name = std::string("MenuPaintTextures/") + kPaints[k];
        Resources::RegisterAsset<eng::Texture2D>(name, [k, name] { return PaintOverlay(k, name); });
        // The same name is registered under the base type too, because BodyColors asks for
        // eng::Texture. This entry forwards to the Texture2D one, so the pattern is generated in
        // one place.
        Resources::RegisterAsset<eng::Texture>(name, [name] {
            return std::static_pointer_cast<eng::Texture>(Resources::LoadAsset<eng::Texture2D>(name));
        });
    }
    for (int r = 0; r < 6; ++r) {
        const std::string swatch = std::string("MenuRimTextures/") + kRims[r].name;
        // The swatch holds the rim colour as it is, with no truck's tint divided out.
        Resources::RegisterAsset<eng::Texture>(swatch, [r, swatch] {
            return std::static_pointer_cast<eng::Texture>(Solid(kRims[r].colour, swatch));
        });
        // Each truck has its own rim tint to divide out, so every rim colour needs a texture per
        // truck: 6 x 6 = 36 names.
        for (int i = 0; i < TruckStyle::kCount; ++i) {
            const std::string name = RimTextureName(r, i);
            Resources::RegisterAsset<eng::Texture>(name, [r, i, name] {
                const Color c = OverRim(kRims[r].colour, TruckStyle::ForIndex(i).rim);
                return std::static_pointer_cast<eng::Texture>(Solid(c, name));
            });
        }
    }
}

std::vector<game::MenuVehicle> MenuContent::Vehicles() {
    game::SaveUserData catalogue;  // filling is data only
    FillCatalogue(catalogue);
    std::vector<game::MenuVehicle> out;
    for (int i = 0; i < TruckStyle::kCount; ++i) {
        game::MenuVehicle v;
        v.name = TruckStyle::ForIndex(i).name;
        v.resourceName = "Buggy" + std::to_string(i);
        // A price list shorter than the truck list gives 0 instead of a read past its end.
        v.price = i < static_cast<int>(catalogue.carPrices.size()) ? catalogue.carPrices[static_cast<size_t>(i)] : 0;
        v.unlocked = i == 0;
        const TruckStats& s = TruckStats::ForIndex(i);
        v.speed = s.SpeedBar();
        v.acceleration = s.AccelerationBar();
        v.handling = s.HandlingBar();
        v.braking = s.BrakingBar();
        out.push_back(std::move(v));
    }
    return out;
}

// Lists the tracks first, then free drive, then the stadiums. levelInt starts again at 0 for the
// stadiums, so it is not unique across the list: the first track and the first stadium both have
// 0.
std::vector<game::MenuTrack> MenuContent::Tracks() {
    std::vector<game::MenuTrack> out;
    const std::vector<TrackPlan> tracks = TrackPlans::All();
    // Stops at 10, the length of the track tables; further plans are left out.
    for (size_t i = 0; i < tracks.size() && i < 10; ++i) {
        const TrackPlan& p = tracks[i];
        game::MenuTrack t;
        t.name = p.title;
        t.sceneName = p.sceneName;
        t.levelName = std::to_string(i + 1);
        t.levelInt = static_cast<int>(i);
        t.trackLength = LengthText(p);
        t.image = Picture(p.controlPoints, "MenuTrackPicture/" + p.sceneName);
        t.raceType = kTrackTypes[i];
        t.price = kTrackPrices[i];
        t.ads = kTrackAds[i];
        t.unlocked = i < 2;
        out.push_back(std::move(t));
    }
    const std::vector<ArenaPlan> arenas = ArenaPlans::All();
    // Free mode gets its own entry below, so its scene name is kept for skipping it among the
    // arenas.
    const ArenaPlan free = ArenaPlans::Named("Free Mode");
    {
        game::MenuTrack t;
        t.name = "Free Drive";
        t.sceneName = "Free Mode";
        t.levelName = "Free Drive";
        // The next number after the tracks' 0 to 9.
        t.levelInt = 10;
        t.trackLength = "Open arena";
        t.aiCount = 0;
        t.unlocked = true;
        out.push_back(std::move(t));
    }
    int a = 0;
    for (const ArenaPlan& p : arenas) {
        // A skipped arena does not advance a, so stadium numbers and table indexes stay without
        // gaps.
        if (p.sceneName == free.sceneName || a >= 7) continue;
        game::MenuTrack t;
        t.name = p.title;
        t.sceneName = p.sceneName;
        t.levelName = "Stadium " + std::to_string(a + 1);
        t.levelInt = a;
        // Shown as a diameter: a radius of 45 reads "90 m bowl".
        t.trackLength = eng::Format::Fixed(p.radius * 2.0f, 0) + " m bowl";
        t.laps = 1;
        t.price = kArenaPrices[a];
        t.ads = kArenaAds[a];
        t.reward = kArenaRewards[a];
        t.unlocked = a == 0;
        out.push_back(std::move(t));
        ++a;
    }
    return out;
}

std::vector<game::VisualUpgrade> MenuContent::BodyColors() {
    game::SaveUserData catalogue;
    FillCatalogue(catalogue);
    std::vector<game::VisualUpgrade> out;
    for (int k = 0; k < 6; ++k) {
        game::VisualUpgrade u;
        u.name = kPaints[k];
        u.ID = k;
        u.price = k < static_cast<int>(catalogue.carPaintPrices.size()) ? catalogue.carPaintPrices[static_cast<size_t>(k)] : 0;
        // One texture serves all trucks, because the overlay multiplies over whichever colour each
        // truck already has.
        auto tex = Resources::LoadAsset<eng::Texture>(std::string("MenuPaintTextures/") + kPaints[k]);
        for (int i = 0; i < TruckStyle::kCount; ++i) u.visualUpgrade.push_back({TruckStyle::ForIndex(i).name, tex});
        out.push_back(std::move(u));
    }
    return out;
}

std::vector<game::VisualUpgrade> MenuContent::Rims() {
    game::SaveUserData catalogue;
    FillCatalogue(catalogue);
    std::vector<game::VisualUpgrade> out;
    for (int r = 0; r < 6; ++r) {
        game::VisualUpgrade u;
        u.name = kRims[r].name;
        u.ID = r;
        u.price = r < static_cast<int>(catalogue.rimPrices.size()) ? catalogue.rimPrices[static_cast<size_t>(r)] : 0;
        // Entries follow the truck order, and each truck gets the texture made for its own rim
        // tint.
        for (int i = 0; i < TruckStyle::kCount; ++i)
            u.visualUpgrade.push_back({TruckStyle::ForIndex(i).name, Resources::LoadAsset<eng::Texture>(RimTextureName(r, i))});
        out.push_back(std::move(u));
    }
    return out;
}

// Returns the offending names, or an empty list when there are none. A name can be listed more
// than once: "Currency" used twice is added by both key checks and once more as a repeat, so three
// times.
std::vector<std::string> MenuContent::KeyClashes(const std::vector<game::MenuVehicle>& vehicles,
                                                 const std::vector<game::MenuTrack>& tracks) {
    std::vector<std::string> out;
    auto check = [&out](const std::string& name, const char* what) {
        // The empty test comes first, so front() is not called on an empty name. The cast keeps
        // isdigit defined for bytes above 127.
        bool clash = name.empty() || std::isdigit(static_cast<unsigned char>(name.front()));
        for (const char* key : kSystemKeys) clash = clash || name == key;
        if (!clash) return;
        out.push_back(name);
        eng::Log::Warning(std::string("Menu ") + what + " name \"" + name +
                          "\" is also a store key (or starts with a digit); its unlock would share a slot");
    };
    // Shared by vehicles and tracks, so a truck and a track with the same name are caught too.
    std::vector<std::string> seen;
    auto twice = [&](const std::string& name, const char* what) {
        check(name, what);
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            out.push_back(name);
            eng::Log::Warning(std::string("Menu ") + what + " name \"" + name + "\" is used twice; both would share one unlock");
        }
        seen.push_back(name);
    };
    for (const game::MenuVehicle& v : vehicles) twice(v.name, "vehicle");
    for (const game::MenuTrack& t : tracks) twice(t.name, "track");
    return out;
}

}  // namespace content
