/*
 * Redraws the whole menu from the manager's fields: UpdateUI writes the balance and level, then
 * uses the state to choose panels, buttons and labels. Handlers change the state or an index first
 * and call it afterwards. It also computes the customization cart that Buy charges, so it must run
 * after a look is picked. Interface references may be unset, and the helpers skip those.
 */
#include <initializer_list>
#include <type_traits>
#include <string>

#include "engine/math/Format.h"
#include "engine/store/PreferenceStore.h"
#include "game/menu/MenuManager.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/PlayerData.h"
#include "game/race/RaceLinks.h"

namespace game {

namespace {

template <class T>
void Show(const eng::Ref<T>& ref, bool on) {
    if (auto* w = ref.get()) {
        // The test is made at compile time so that each type builds just its own branch; a widget
        // is switched through the object it sits on.
        if constexpr (std::is_same_v<T, eng::GameObject>)
            w->SetActive(on);
        else
            w->gameObject().SetActive(on);
    }
}

void Write(const eng::Ref<eng::Text>& ref, const std::string& text) {
    if (auto* t = ref.get()) t->SetText(text);
}

// "Meduim" is the stored spelling; players read it spelt right.
std::string DifficultyLabel(AiDifficulty d) {
    // Changes the label alone; the stored name must keep its spelling for whatever reads it back.
    return d == AiDifficulty::Meduim ? std::string("Medium") : std::string(AiDifficultyName(d));
}

// Race type names as a player reads them.
std::string RaceTypeLabel(RaceManager::RaceType t) {
    switch (t) {
        case RaceManager::RaceType::Circuit: return "Circuit";
        case RaceManager::RaceType::LapKnockout: return "Lap Knockout";
        case RaceManager::RaceType::TimeTrial: return "Time Trial";
        case RaceManager::RaceType::SpeedTrap: return "Speed Trap";
        case RaceManager::RaceType::Checkpoints: return "Checkpoints";
        case RaceManager::RaceType::Elimination: return "Elimination";
        case RaceManager::RaceType::Drift: return "Drift";
    }
    // Reached by a value outside the cases above, which then shows its stored name.
    return RaceManager::RaceTypeName(t);
}

}  // namespace

void MenuManager::UpdateUI() {
    Write(currencyText, eng::Format::N0(PlayerData::currency));
    // Remembers the balance just written, so a later check can tell whether the label is out of
    // date.
    shownCurrency_ = PlayerData::currency;
    Write(trophiesText, eng::Format::N0(PlayerData::Trophies));
    if (ExpGoldManager* xp = ExpGoldManager::instance) {
        const int level = xp->getPlayerCurrentLevel();
        // Levels count from 0 inside and from 1 on screen, so level 0 reads "LEVEL 1".
        Write(levelText, "LEVEL " + std::to_string(level + 1));
        const int need = xp->levelRequirement(level);
        // 150 points out of 600 fill a quarter of the bar; a requirement of zero gives an empty
        // bar instead of a division by zero.
        if (auto* bar = levelBar.get())
            bar->SetFillAmount(need > 0 ? static_cast<float>(xp->getCurrentPlayerExp()) / static_cast<float>(need) : 0.0f);
    }
    Show(cartIcon, state == State::Customize);
    const bool arrows = state == State::VehicleSelect || state == State::TrackSelect;
    Show(nextArrow, arrows);
    Show(previousArrow, arrows);
    Show(vehicleStats, state == State::VehicleSelect || state == State::Customize);

    // Every panel, hidden unless the state shows it below.
    auto only = [this](std::initializer_list<const eng::Ref<eng::GameObject>*> shown) {
        // Panels are matched by the address of their member, not by the object they refer to, so
        // unset ones cause no false match. promptPanel isn't in the list, which lets an open
        // prompt survive a refresh.
        for (const eng::Ref<eng::GameObject>* p :
             {&mainPanel, &vehicleSelectPanel, &trackSelectPanel, &customizePanel, &settingsPanel, &loadingPanel,
              &royalPassPanel, &customizationPanel, &colorsPanel}) {
            bool on = false;
            for (const eng::Ref<eng::GameObject>* s : shown) on = on || s == p;
            Show(*p, on);
        }
    };

    switch (state) {
        case State::Main:
            only({&mainPanel});
            Show(coinsDisplay, true);
            if (auto* cam = smoothcamera.get()) cam->SetEnabled(true);
            Write(itemPriceText, "");
            Write(titleText, "");
            Show(lockIcon, false);
            break;
        case State::VehicleSelect: {
            only({&vehicleSelectPanel});
            Show(coinsDisplay, true);
            const MenuVehicle* v = shownVehicle();
            // With no truck to show, the screen counts as unlocked, so the lock and the buy button
            // stay hidden.
            const bool unlocked = !v || v->unlocked;
            Write(vehicleNameText, v ? v->name : std::string());
            Write(itemPriceText, unlocked || !v ? std::string() : eng::Format::N0(v->price) + " Cr");
            Show(lockIcon, !unlocked);
            // Select and customize appear for an owned truck, buy and try-free for a locked one,
            // never both pairs together.
            Show(selectVehicleButton, unlocked);
            Show(customizeButton, unlocked);
            Show(buyVehicleButton, !unlocked);
            Show(tryFreeButton, !unlocked);
            Write(titleText, "VEHICLE SELECT");
            break;
        }
        case State::TrackSelect: {
            only({&trackSelectPanel});
            Show(coinsDisplay, true);
            Show(itemPriceText, true);
            const MenuTrack* t = SelectedTrack();
            // As with trucks, a missing track counts as unlocked; its labels then keep their last
            // text.
            const bool unlocked = !t || t->unlocked;
            if (t) {
                Write(trackNameText, t->name);
                Write(trackLengthText, t->trackLength);
                // A track without an image leaves the previous picture in place.
                if (auto* img = trackImage.get(); img && t->image) img->sprite = t->image;
                Write(raceTypeText, RaceTypeLabel(t->raceType));
                Write(lapsText, std::to_string(t->laps));
                Write(opponentsText, std::to_string(t->aiCount));
                Write(difficultyText, DifficultyLabel(t->aiDifficulty));
                Write(rewardText, t->reward > 0 ? eng::Format::N0(t->reward) : std::string());
                Write(itemPriceText, unlocked ? std::string() : eng::Format::N0(t->price));
                Write(itemAdsText, unlocked ? std::string() : eng::Format::N0(t->ads));
                // The best time is stored as ready-made text under the scene name, so renaming a
                // scene loses its record.
                const std::string best = "BestTime" + t->sceneName;
                Write(bestTimeText, eng::PreferenceStore::HasKey(best) ? eng::PreferenceStore::GetString(best)
                                                                       : std::string("--:--:--"));
            }
            Show(lockIcon, !unlocked);
            Show(raceButton, unlocked);
            Show(buyTrackButton, !unlocked);
            Write(titleText, "TRACK SELECT");
            break;
        }
        case State::Customize: {
            only({&customizePanel, &colorsPanel});
            Show(coinsDisplay, true);
            // A 300 paint with an owned rim gives 300 + 0 + upgradePrice. Buy and AcceptPrompt use
            // this sum, so it is refreshed before the buttons are chosen.
            incartCr = bodyColPrice + rimPrice + upgradePrice;
            for (auto* list : {&bodyColors, &rims})
                for (const VisualUpgrade& item : *list)
                    Write(item.priceText, item.unlocked ? std::string("Owned") : eng::Format::N0(item.price));
            const bool selected = selectedColorID >= 0 || selectedRimID >= 0 || selectedUpgradeID >= 0;
            // Apply needs a selection that costs nothing and buy needs a total above zero, so the
            // two never show together.
            Show(applyButton, incartCr <= 0 && selected);
            Show(buyButton, incartCr > 0);
            Write(itemPriceText, eng::Format::N0(incartCr));
            Write(titleText, "CUSTOMIZE");
            break;
        }
        case State::Settings:
            only({&settingsPanel});
            Write(titleText, "SETTINGS");
            break;
        case State::Loading: only({&loadingPanel}); break;
        case State::Customization:
            only({&customizationPanel});
            // Turned on here and off again on the royal pass screen; the other cases leave this
            // camera alone.
            if (auto* cam = smoothOrbit.get()) cam->SetEnabled(true);
            break;
        case State::RoyalPass:
            only({&royalPassPanel});
            Show(coinsDisplay, false);
            if (auto* cam = smoothOrbit.get()) cam->SetEnabled(false);
            if (RaceLinks::Analytics* analytics = RaceLinks::analytics) analytics->DesignEvent("Royal Pass");
            break;
        // The remaining states keep whichever panels were already up; just the shared items above
        // the switch are refreshed.
        default: break;
    }
}

}  // namespace game
