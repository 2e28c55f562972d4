/*
 * Turns race, ranking and vehicle state into HUD text each frame while touching a widget only when
 * its content changes. Each readout mixes its widget's address and the values it shows into a key,
 * asks the cache in shown_ whether that key is new, and only then builds the string in a shared
 * buffer and sets it. Update calls the three passes in order: race type texts, texts of the
 * current race state, then vehicle readouts. Any new value that affects a text must also go into
 * its key, or the widget will go stale.
 */
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PreferenceStore.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {

using Key = RaceUITextCache;
using Type = RaceManager::RaceType;

// Builds one text in a fixed buffer; what does not fit is cut.
class Line {
public:
    // The buffer is borrowed and must outlive both the Line and any view taken from it.
    explicit Line(std::span<char> buf) : buf_(buf) {}
    Line& operator<<(std::string_view s) {
        // n_ never passes the buffer size, so this cannot wrap below zero. With 8 bytes of which 6
        // are used, adding "KPH" copies "KP", and later appends copy nothing.
        std::size_t room = buf_.size() - n_;
        std::size_t k = s.size() < room ? s.size() : room;
        std::memcpy(buf_.data() + n_, s.data(), k);
        n_ += k;
        return *this;
    }
    Line& operator<<(long long v) {
        // The longest long long takes 20 characters with its sign, so 24 leaves room.
        char digits[24];
        return *this << eng::Format::IntTo(v, digits);
    }
    Line& operator<<(int v) { return *this << static_cast<long long>(v); }
    // Points into the buffer, with no terminating zero. The next Line on the same buffer
    // overwrites it, so hand it to SetText before starting another.
    std::string_view view() const { return {buf_.data(), n_}; }

private:
    std::span<char> buf_;
    std::size_t n_ = 0;
};

std::uint64_t WidgetKey(const void* widget) {
    // Starting from the address means a widget swapped for another gets its text even when the
    // values stayed the same.
    return Key::Mix(Key::kSeed, widget);
}

std::uint64_t Bits(float f) {
    std::uint32_t u;
    // Copies the exact bit pattern, so the smallest change gives a new key. 0.0 and -0.0 differ
    // too, which costs no more than one repeated write.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// What the player's drive reads: speed in its own unit (reversing counts as moving), gear, nitro.
struct Reading {
    bool present = false;
    float speed = 0;
    int whole = 0;
    const char* unit = "";
    int gear = 0;
    bool hasNitro = false;
    float nitro = 0;
};

// The first drive found wins, in the order bike, light drive, general drive. With none of them the
// defaults stand: present is false, the texts come out empty and the needle rests at its minimum.
Reading ReadVehicle(const RaceUITextCache& shown) {
    Reading r;
    if (Motorbike_Controller* bike = shown.bike.get()) {
        r.present = true;
        r.speed = std::fabs(bike->currentSpeed);
        r.whole = eng::Mathf::RoundToInt(r.speed);
        r.unit = bike->speedUnit == Motorbike_Controller::SpeedUnit::MPH ? "MPH" : "KPH";
        r.gear = bike->currentGear;
        r.hasNitro = true;
        r.nitro = bike->nitroCapacity;
    } else if (LightDrive* light = shown.light.get()) {
        r.present = true;
        r.speed = std::fabs(light->speed());
        r.whole = eng::Mathf::RoundToInt(r.speed);
        r.unit = light->speedUnitName();
        r.gear = light->currentGear();
        r.hasNitro = true;
        r.nitro = light->nitroCapacity;
    } else if (VehicleDrive* drive = shown.drive.get()) {
        r.present = true;
        r.speed = std::fabs(drive->speed());
        // The hinge truck reads km/h whatever the units setting says.
        if (dynamic_cast<MonsterTruckController*>(drive) && VehicleDriveSettings::units == VehicleDriveSettings::Units::MPH)
            r.speed /= 1.609344f;
        r.whole = eng::Mathf::RoundToInt(r.speed);
        r.unit = VehicleDriveSettings::UnitName();
        r.gear = drive->currentGear();
    }
    return r;
}

eng::TextMesh* FindTextMesh(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<eng::TextMesh>() : nullptr;
}

}  // namespace

void RaceUI::UpdateRaceTypeTexts() {
    const RaceManager* race = RaceManager::instance;
    Statistics* p = player.get();
    if (!race || !p) return;
    const Type type = race->raceType;
    const RankManager* ranks = RankManager::instance;
    const int of = ranks ? ranks->currentRacers : 0;

    if (eng::Text* t = racingUI.rank.get()) {
        // Drift has no positions to show, but the key still goes through the cache so that the
        // text is blanked once.
        const bool blank = type == Type::Drift;
        if (shown_.Changed(Key::Rank, Key::Mix(Key::Mix(Key::Mix(WidgetKey(t), blank), p->rank), of))) {
            Line l(shown_.line);
            if (!blank) l << "Pos " << p->rank << "/" << of;
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = racingUI.lap.get()) {
        // Checkpoints over the whole race: 12 on the track and 3 laps give 36, shown as "CP 5/36".
        // Widened before multiplying, so the product is not limited to int.
        const long long gates = static_cast<long long>(p->checkpoints.size()) * race->totalLaps;
        std::uint64_t k = Key::Mix(Key::Mix(WidgetKey(t), static_cast<std::uint64_t>(type)), p->lap);
        k = Key::Mix(Key::Mix(Key::Mix(k, race->totalLaps), p->checkpoint), gates);
        if (shown_.Changed(Key::Lap, k)) {
            Line l(shown_.line);
            if (type == Type::Checkpoints)
                l << "CP " << p->checkpoint << "/" << gates;
            else if (type == Type::TimeTrial)
                l << "Lap " << p->lap;
            else
                l << "Lap " << p->lap << "/" << race->totalLaps;
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = racingUI.currentLapTime.get()) {
        std::uint64_t k = Key::Mix(WidgetKey(t), static_cast<std::uint64_t>(type));
        // Declared outside the branch because time may point into it until the text is set.
        char clock[32];
        std::string_view time = p->currentLapTime;
        // Elimination shows the race's counter in place of the player's own lap clock.
        if (type == Type::Elimination) time = eng::Format::TimeTo(race->eliminationCounter, clock);
        if (shown_.Changed(Key::CurrentLap, Key::Mix(k, time))) {
            Line l(shown_.line);
            if (type == Type::Checkpoints || type == Type::Elimination)
                l << "Time : " << time;
            else if (type == Type::Drift)
                l << "Time " << time;
            else
                l << "Current " << time;
            t->SetText(l.view());
        }
    }
    const bool checkpoints = type == Type::Checkpoints;
    if (eng::Text* t = racingUI.totalTime.get()) {
        // The flag is in the key because a checkpoint race blanks this text whatever the time
        // says.
        if (shown_.Changed(Key::Total, Key::Mix(Key::Mix(WidgetKey(t), checkpoints), p->totalRaceTime))) {
            Line l(shown_.line);
            if (!checkpoints) l << "Total " << p->totalRaceTime;
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = racingUI.previousLapTime.get()) {
        if (shown_.Changed(Key::PreviousLap, Key::Mix(Key::Mix(WidgetKey(t), checkpoints), p->prevLapTime))) {
            Line l(shown_.line);
            // The two branches have different types, so this yields a temporary string; it lasts
            // until the end of the statement, by which time its characters are copied into the
            // line.
            if (!checkpoints) l << "Last " << (p->prevLapTime.empty() ? "--:--:--" : p->prevLapTime);
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = racingUI.bestLapTime.get()) {
        // The store is read again only when a lap ends or the best changes, not every frame.
        if (shown_.bestReadLap != p->lap || shown_.bestReadCounter != p->bestLapCounter) {
            shown_.bestReadLap = p->lap;
            shown_.bestReadCounter = p->bestLapCounter;
            // Kept apart from the string so that no record at all shows dashes, while a stored
            // value is shown as it is.
            shown_.bestKnown = eng::PreferenceStore::HasKey(shown_.bestKey);
            std::string stored = shown_.bestKnown ? eng::PreferenceStore::GetString(shown_.bestKey) : "";
            if (stored != shown_.bestStored) shown_.bestStored = std::move(stored);
        }
        if (shown_.Changed(Key::Best, Key::Mix(Key::Mix(WidgetKey(t), shown_.bestKnown), shown_.bestStored))) {
            Line l(shown_.line);
            l << "Best " << (shown_.bestKnown ? std::string_view(shown_.bestStored) : "--:--:--");
            t->SetText(l.view());
        }
    }

    if (type != Type::Drift) return;
    // Casts back from the Component that FindPlayer stored. A null reference gives null here, and
    // the three values then fall back to zero.
    const auto* drift = dynamic_cast<const RaceLinks::DriftPoints*>(driftpointcontroller.get());
    const float total = drift ? drift->totalDriftPoints() : 0.0f;
    const float current = drift ? drift->currentDriftPoints() : 0.0f;
    const float multiplier = drift ? drift->driftMultiplier() : 0.0f;
    if (eng::Text* t = driftUI.totalDriftPoints.get()) {
        if (shown_.Changed(Key::DriftTotal, Key::Mix(WidgetKey(t), Bits(total)))) {
            Line l(shown_.line);
            // The number is formatted in one buffer and copied into the other. Both in the same
            // buffer would overwrite the text being built.
            l << eng::Format::N0To(total, shown_.number) << " Pts";
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = driftUI.currentDriftPoints.get()) {
        if (shown_.Changed(Key::DriftCurrent, Key::Mix(WidgetKey(t), Bits(current)))) {
            Line l(shown_.line);
            // At zero the line stays empty, so the text disappears between drifts.
            if (current > 0) l << "+ " << eng::Format::N0To(current, shown_.number) << " Pts";
            t->SetText(l.view());
        }
    }
    if (eng::Text* t = driftUI.driftMultiplier.get()) {
        if (shown_.Changed(Key::DriftMultiplier, Key::Mix(WidgetKey(t), Bits(multiplier)))) {
            Line l(shown_.line);
            // Rounded down and shown from 2 upwards: 2.7 reads "x 2", and 1.9 leaves the text
            // empty.
            if (multiplier >= 2) l << "x " << static_cast<long long>(std::floor(multiplier));
            t->SetText(l.view());
        }
    }
}

void RaceUI::UpdateStateTexts() {
    const RaceManager* race = RaceManager::instance;
    const RankManager* ranks = RankManager::instance;
    if (!race) return;
    // The state is polled every frame, so result and replay texts keep refreshing for as long as
    // their state lasts.
    switch (race->raceState) {
        case RaceManager::RaceState::StartingGrid: {
            if (!ranks) break;
            const std::size_t rows = startingGrid.size();
            // A negative count would turn into a huge unsigned one, so it is taken as zero.
            const std::size_t racers = ranks->totalRacers > 0 ? static_cast<std::size_t>(ranks->totalRacers) : 0;
            for (std::size_t i = 0; i < racers && i < rows && i < ranks->racerRanks.size(); ++i) {
                const eng::GameObject* racer = ranks->racerRanks[i].racer.get();
                // An empty slot ends the list, while a racer without statistics or a missing row
                // skips just that place.
                if (!racer) break;
                const Statistics* stats = racer->GetComponent<Statistics>();
                RacerInfoUI* row = startingGrid[i].get();
                if (!stats || !row) continue;
                // The racer's address is in the key, so a row is rewritten when another racer
                // moves into it, even one with the same name.
                std::uint64_t k = Key::Mix(Key::Mix(WidgetKey(row), racer), stats->rank);
                k = Key::Mix(Key::Mix(k, stats->racerDetails.racerName), stats->racerDetails.vehicleName);
                if (!shown_.RowChanged(shown_.gridRows, i, k)) continue;
                if (eng::Text* t = row->position.get()) t->SetText(eng::Format::IntTo(stats->rank, shown_.number));
                if (eng::Text* t = row->name.get()) t->SetText(stats->racerDetails.racerName);
                if (eng::Text* t = row->vehicleName.get()) t->SetText(stats->racerDetails.vehicleName);
            }
            break;
        }
        case RaceManager::RaceState::Racing: {
            const auto& rows = racingUI.inRaceStandings;
            // The minimum of two also rules out a negative count before the cast below.
            if (ranks && !rows.empty() && ranks->totalRacers >= 2) {
                const bool speedTrap = race->raceType == Type::SpeedTrap;
                const std::size_t racers = static_cast<std::size_t>(ranks->totalRacers);
                for (std::size_t i = 0; i < racers && i < rows.size() && i < ranks->racerRanks.size(); ++i) {
                    const eng::GameObject* racer = ranks->racerRanks[i].racer.get();
                    if (!racer) break;
                    const Statistics* stats = racer->GetComponent<Statistics>();
                    RacerInfoUI* row = rows[i].get();
                    if (!stats || !row) continue;
                    const bool mine = stats == player.get();
                    // No rank in this key: the position text keeps the row number ClearTexts
                    // wrote, and just its colour changes here.
                    std::uint64_t k = Key::Mix(Key::Mix(Key::Mix(WidgetKey(row), racer), mine), speedTrap);
                    k = Key::Mix(k, stats->racerDetails.racerName);
                    // Speed and unit appear in speed trap races alone; mixing them in elsewhere
                    // would rewrite rows whose text had not changed.
                    if (speedTrap) k = Key::Mix(Key::Mix(k, Bits(stats->speedRecord)), std::string_view(VehicleDriveSettings::UnitName()));
                    if (!shown_.RowChanged(shown_.standingRows, i, k)) continue;
                    const eng::Color colour = mine ? racingUI.playerColor : racingUI.normalColor;
                    if (eng::Text* t = row->name.get()) {
                        Line l(shown_.line);
                        l << stats->racerDetails.racerName;
                        if (speedTrap)
                            l << " [" << eng::Format::FloatTo(stats->speedRecord, shown_.number) << " "
                              << VehicleDriveSettings::UnitName();
                        t->SetText(l.view());
                        t->SetColor(colour);
                    }
                    if (eng::Text* t = row->position.get()) t->SetColor(colour);
                }
            }
            // With the player gone the warning counts as off.
            const bool wrong = player && player->goingWrongway;
            eng::Text* text = racingUI.wrongwayText.get();
            eng::Image* image = racingUI.wrongwayImage.get();
            // Both widgets share one cache slot, so replacing either one refreshes the pair.
            if (shown_.Changed(Key::WrongWay, Key::Mix(Key::Mix(WidgetKey(text), image), wrong))) {
                if (text) text->SetText(wrong ? "Wrong Way!" : "");
                if (image) image->gameObject().SetActive(wrong);
            }
            break;
        }
        case RaceManager::RaceState::Complete:
            if (race->raceType == Type::Drift)
                UpdateDriftResults();
            else
                UpdateResults();
            break;
        case RaceManager::RaceState::Replay:
            UpdateReplay();
            break;
        default:
            break;
    }
}

void RaceUI::UpdateVehicleReadouts() {
    // One reading serves every readout below, so speed, gear and needle agree within the frame.
    const Reading r = ReadVehicle(shown_);
    VehicleUI& v = vehicleUI;

    // Named 3-D texts in the track, looked for at most once a second while absent.
    if ((!v.speedText3D || !v.gearText3D) && eng::Time::time() >= shown_.next3DLookup) {
        // Set before searching, so names that are not found are tried again after a second rather
        // than every frame.
        shown_.next3DLookup = eng::Time::time() + 1.0f;
        if (!v.speedText3D) v.speedText3D = FindTextMesh("3DSpeedText");
        if (!v.gearText3D) v.gearText3D = FindTextMesh("3DGearText");
    }

    // Built from the rounded speed: 41.2 and 41.4 share a key and cause no write. The widget is
    // left out here because the flat and 3-D texts each mix in their own address.
    const std::uint64_t speedKey = Key::Mix(Key::Mix(Key::Mix(Key::kSeed, r.present), r.whole), std::string_view(r.unit));
    const std::uint64_t gearKey = Key::Mix(Key::Mix(Key::kSeed, r.present), r.gear);
    // Called only after Changed says so, which spares the formatting in a quiet frame. The view
    // refers to shown_.line, which outlives the local Line.
    auto speedText = [&] {
        Line l(shown_.line);
        if (r.present) l << r.whole << r.unit;
        return l.view();
    };
    auto gearText = [&] {
        // The number buffer can hold the whole text here, since Line formats integers in its own
        // local array.
        Line l(shown_.number);
        if (r.present) l << r.gear;
        return l.view();
    };
    if (eng::Text* t = v.currentSpeed.get())
        if (shown_.Changed(Key::Speed, Key::Mix(speedKey, t))) t->SetText(speedText());
    if (eng::TextMesh* t = v.speedText3D.get())
        if (shown_.Changed(Key::Speed3D, Key::Mix(speedKey, t))) t->SetText(speedText());
    if (eng::Text* t = v.currentGear.get())
        if (shown_.Changed(Key::Gear, Key::Mix(gearKey, t))) t->SetText(gearText());
    if (eng::TextMesh* t = v.gearText3D.get())
        if (shown_.Changed(Key::Gear3D, Key::Mix(gearKey, t))) t->SetText(gearText());

    // The largest angle is also the divisor for the speed. With angles 20 to 220, multiplier 1 and
    // speed 110, the ratio is 0.5 and the rotation 120. A zero maximum gives ratio 0 instead of a
    // division by zero.
    const float ratio = (!r.present || v.maxNeedleAngle == 0) ? 0.0f : r.speed / v.maxNeedleAngle;
    // The clamp acts after the multiplier, so the needle stops at its end however fast the vehicle
    // goes.
    v.needleRotation = v.minNeedleAngle +
                       (v.maxNeedleAngle - v.minNeedleAngle) * eng::Mathf::Clamp01(ratio * v.rotationMultiplier);
    if (eng::RectTransform* needle = v.needle.get()) {
        if (shown_.Changed(Key::Needle, Key::Mix(WidgetKey(needle), Bits(v.needleRotation)))) {
            eng::Transform& t = needle->gameObject().transform();
            // Read first so that x and y keep their values; only z is replaced, with the sign
            // turned.
            eng::Vector3 angles = t.localEulerAngles();
            angles.z = -v.needleRotation;
            t.SetLocalEulerAngles(angles);
        }
    }

    if (eng::Image* bar = v.nitroBar.get()) {
        // hasNitro is in the key so that a vehicle without nitro and one with an empty charge are
        // told apart.
        if (shown_.Changed(Key::Nitro, Key::Mix(Key::Mix(WidgetKey(bar), r.hasNitro), Bits(r.nitro)))) {
            // Trucks without a nitro charge hide the bar; the boost button shows its own.
            if (bar->gameObject().activeSelf() != r.hasNitro) bar->gameObject().SetActive(r.hasNitro);
            if (r.hasNitro) bar->SetFillAmount(r.nitro);
        }
    }
}

void RaceUI::RefreshInRaceStandings() {
    const RankManager* ranks = RankManager::instance;
    // A lone racer gets no standings list. This also keeps the cast below from seeing a negative
    // count.
    if (!ranks || ranks->totalRacers < 2) return;
    const auto& rows = racingUI.inRaceStandings;
    // Only shows the rows; UpdateStateTexts fills in their names and colours. Rows beyond the
    // number of racers are left as they are.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(ranks->totalRacers); ++i)
        if (RacerInfoUI* row = rows[i].get()) row->gameObject().SetActive(true);
}

}  // namespace game
