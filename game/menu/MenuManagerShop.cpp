/*
 * Sells trucks, tracks and looks, and previews paint and rims on the shown truck. Buy prices the
 * current screen and binds the prompt's buttons, and AcceptPrompt then deducts the price and
 * records ownership in the preference store. Preview keeps the material's earlier texture in
 * lastColTex or lastRimTex. Apply drops that copy to make a look stay, whereas
 * RevertCustomizationChanges puts it back, so applying has to come before the prompt closes.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/store/PreferenceStore.h"
#include "game/menu/MenuManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveUserData.h"

namespace game {

using eng::PreferenceStore;

namespace {

void LogMissing(bool rim, int index) {
    eng::Log::Error(std::string("You haven't properly configured ") + (rim ? "rim" : "color") +
                    " customizations for this vehicle! Ensure you have assigned a material for your vehicle "
                    "and the index [" +
                    std::to_string(index) + "] of this customization exists or isn't null.");
}

// The entry's texture for that truck, or null when the list has none for it.
std::shared_ptr<eng::Texture> TextureFor(const VisualUpgrade& entry, int vehicle) {
    // Each look holds one texture per truck, looked up by the truck's position in menuVehicles, so
    // both lists must keep the same order.
    if (vehicle < 0 || vehicle >= static_cast<int>(entry.visualUpgrade.size())) return nullptr;
    return entry.visualUpgrade[static_cast<size_t>(vehicle)].texture;
}

}  // namespace

// The same two buttons serve every prompt, so old listeners go first; otherwise one press would
// also run the actions bound for earlier prompts.
void MenuManager::BindPrompt(bool affordable) {
    eng::Button* accept = acceptButton.get();
    eng::Button* cancel = cancelButton.get();
    if (accept) accept->onClick.RemoveAllListeners();
    if (cancel) cancel->onClick.RemoveAllListeners();
    if (affordable) {
        if (accept) accept->onClick.AddListener([this] { AcceptPrompt(); });
        if (cancel) {
            cancel->onClick.AddListener([this] { ClosePromptPanel(); });
            cancel->gameObject().SetActive(true);
        }
    } else {
        // With too little money, accept merely closes the prompt and cancel is hidden, so
        // AcceptPrompt cannot be reached from here.
        if (accept) accept->onClick.AddListener([this] { ClosePromptPanel(); });
        if (cancel) cancel->gameObject().SetActive(false);
    }
}

void MenuManager::Buy() {
    ButtonSFX();
    int price = 0;
    const char* what = nullptr;
    const char* ask = nullptr;
    switch (state) {
        case State::VehicleSelect:
            if (const MenuVehicle* v = shownVehicle()) price = v->price;
            what = "You do not have enough currency to buy this vehicle";
            ask = "Do you really want to purchase this vehicle?";
            break;
        case State::TrackSelect:
            if (const MenuTrack* t = shownTrack()) price = t->price;
            what = "You do not have enough currency to buy this track";
            ask = "Do you really want to purchase this track?";
            break;
        case State::Customize:
            // UpdateUI works out this total on the Customize screen, and Preview calls it after
            // each pick.
            price = incartCr;
            what = "You do not have enough currency to make this purchase";
            ask = "Do you really want to make this purchase?";
            break;
        // Other screens sell nothing, so the prompt and its listeners stay untouched.
        default: return;
    }
    // An exact balance is enough: 500 coins buy an item priced at 500.
    const bool affordable = PlayerData::currency >= price;
    BindPrompt(affordable);
    if (affordable)
        CreatePromptPanel("CONFIRM ACTION", ask);
    else
        CreatePromptPanel("NOT ENOUGH CURRENCY", what);
    SelectDefault();
}

void MenuManager::CreatePromptPanel(const std::string& title, const std::string& prompt) {
    if (auto* t = promptTitle.get()) t->SetText(title);
    if (auto* t = promptText.get()) t->SetText(prompt);
    if (auto* p = promptPanel.get()) p->SetActive(true);
}

// Serves both as cancel and as the last step of an accepted purchase. Cancelling restores the
// previewed textures; after a purchase Apply has already dropped the saved ones, so just the cart
// and selection are cleared.
void MenuManager::ClosePromptPanel() {
    if (auto* p = promptPanel.get()) p->SetActive(false);
    RevertCustomizationChanges();
    UpdateUI();
    SelectDefault();
}

void MenuManager::AcceptPrompt() {
    switch (state) {
        case State::Customize:
            // The total is read before anything below can close the prompt, since closing zeroes
            // incartCr.
            PlayerData::DeductCurrency(incartCr);
            if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, vehicleIndex);
            if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, vehicleIndex);
            // Back with the prompt still up would only close it.
            if (auto* p = promptPanel.get()) p->SetActive(false);
            Back();
            break;
        case State::TrackSelect:
            if (MenuTrack* t = shownTrack()) {
                PlayerData::DeductCurrency(t->price);
                // The flag changes the menu at once, while the key under the track's name keeps
                // the purchase in the preference store.
                t->unlocked = true;
                PreferenceStore::SetInt(t->name, 1);
            }
            break;
        case State::VehicleSelect:
            if (vehicleIndex >= 0 && vehicleIndex < static_cast<int>(menuVehicles.size())) {
                MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
                PlayerData::DeductCurrency(v.price);
                v.unlocked = true;
                PreferenceStore::SetInt(v.name, 1);
                // The garage and the race read ownership from the profile.
                if (SaveUserData* profile = SaveUserData::instance) profile->setOwnCar(vehicleIndex);
            }
            break;
        default: break;
    }
    UpdateUI();
    ClosePromptPanel();
}

void MenuManager::AcceptAdPrompt() {
    PlayerData::Add_Ads(1);
    if (state == State::TrackSelect)
        if (MenuTrack* t = shownTrack()) {
            // Any watched ad counts, however many the store had gathered.
            if (PreferenceStore::GetInt("Ads") >= 1) {
                // A track with ads at 2 drops to 1 after one counted ad and unlocks after the
                // next. The stored count is zeroed each time, so one ad isn't counted twice.
                --t->ads;
                PreferenceStore::SetInt("Ads", 0);
                PlayerData::ads = 0;
            }
            if (t->ads <= 0) {
                t->ads = 0;
                t->unlocked = true;
                PreferenceStore::SetInt(t->name, 1);
            }
        }
    UpdateUI();
    ClosePromptPanel();
}

void MenuManager::SelectColor(int c) {
    ButtonSFX();
    Preview(bodyColors, c, false);
}

void MenuManager::SelectRim(int r) {
    ButtonSFX();
    Preview(rims, r, true);
}

// Puts a look on the truck's material without granting it, and notes its position and price for
// the cart. Without a truck or material nothing is selected.
void MenuManager::Preview(std::vector<VisualUpgrade>& list, int id, bool rim) {
    const MenuVehicle* v = shownVehicle();
    eng::Material* m = v ? (rim ? v->VehicleRims : v->vehicleBody).get() : nullptr;
    if (!m) return;
    std::shared_ptr<eng::Texture>& last = rim ? lastRimTex : lastColTex;
    // Saved on the first preview alone. Trying red and then blue over a white truck must still
    // revert to white, not to red.
    if (!last) last = m->mainTexture();
    for (size_t i = 0; i < list.size(); ++i) {
        const VisualUpgrade& entry = list[i];
        // Buttons pass an ID, but the selection stores the list position: if ID 7 sits at position
        // 3, selectedColorID becomes 3. Apply expects that position. A look already unlocked adds
        // 0 to the cart.
        if (entry.ID != id) continue;
        (rim ? selectedRimID : selectedColorID) = static_cast<int>(i);
        (rim ? rimPrice : bodyColPrice) = entry.unlocked ? 0 : entry.price;
        if (auto tex = TextureFor(entry, vehicleIndex))
            m->SetMainTexture(tex);
        else
            LogMissing(rim, static_cast<int>(i));
    }
    UpdateUI();
}

// Takes no money: UpdateUI offers the apply button when the cart total is zero.
void MenuManager::ApplyCustomizationChanges() {
    ButtonSFX();
    if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, vehicleIndex);
    if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, vehicleIndex);
    Back();
}

void MenuManager::ApplyColorCustomization(int bodyCol, int tovehicleIndex) { Apply(bodyColors, bodyCol, tovehicleIndex, false); }

void MenuManager::ApplyRimCustomization(int rimIndex, int tovehicleIndex) { Apply(rims, rimIndex, tovehicleIndex, true); }

// Grants the look, remembers it as the truck's current one and puts it on the material. Both
// indexes are checked because LoadCustomizations passes stored values that may no longer fit the
// lists.
void MenuManager::Apply(std::vector<VisualUpgrade>& list, int index, int vehicle, bool rim) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (vehicle < 0 || vehicle >= static_cast<int>(menuVehicles.size())) return;
    VisualUpgrade& entry = list[static_cast<size_t>(index)];
    const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicle)];
    entry.unlocked = true;
    // Ownership is keyed by the look's ID and the truck's name, but the current look is stored as
    // a list position. Reordering a list therefore keeps ownership while changing which look a
    // saved position means.
    const std::string owned = (rim ? "VehicleRim" : "BodyColor") + std::to_string(entry.ID) + v.name;
    if (!PreferenceStore::HasKey(owned)) PreferenceStore::SetInt(owned, 1);
    PreferenceStore::SetInt((rim ? "CurrentRim" : "CurrentBodyColor") + v.name, index);
    auto tex = TextureFor(entry, vehicle);
    eng::Material* m = (rim ? v.VehicleRims : v.vehicleBody).get();
    if (!tex)
        LogMissing(rim, index);
    else if (m)
        m->SetMainTexture(tex);
    (rim ? lastRimTex : lastColTex).reset();
}

// Safe to repeat, as the second call finds no saved textures. It writes to the shown truck, so
// vehicleIndex must still be the one that was previewed.
void MenuManager::RevertCustomizationChanges() {
    if (const MenuVehicle* v = shownVehicle()) {
        if (lastColTex && v->vehicleBody) v->vehicleBody->SetMainTexture(lastColTex);
        if (lastRimTex && v->VehicleRims) v->VehicleRims->SetMainTexture(lastRimTex);
    }
    incartCr = bodyColPrice = rimPrice = upgradePrice = 0;
    // -1 means no selection, because 0 is a valid list position.
    selectedColorID = selectedRimID = selectedUpgradeID = -1;
    lastColTex.reset();
    lastRimTex.reset();
}

// Trucks without a stored look are skipped and keep the texture they came with. Apply also sets
// the shared unlocked flags here, whichever truck is being loaded.
void MenuManager::LoadCustomizations() {
    for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
        const std::string& name = menuVehicles[static_cast<size_t>(i)].name;
        if (PreferenceStore::HasKey("CurrentBodyColor" + name))
            ApplyColorCustomization(PreferenceStore::GetInt("CurrentBodyColor" + name), i);
        if (PreferenceStore::HasKey("CurrentRim" + name))
            ApplyRimCustomization(PreferenceStore::GetInt("CurrentRim" + name), i);
    }
}

// Each look has a single unlocked flag for all trucks, so this recomputes the flags for the shown
// truck and has to run again when another one is shown. The keys must match those Apply writes.
void MenuManager::CheckForUnlockedCustomizations() {
    const MenuVehicle* v = shownVehicle();
    const std::string name = v ? v->name : std::string();
    // A look that costs nothing is the truck's from the start.
    for (VisualUpgrade& c : bodyColors)
        c.unlocked = c.price <= 0 || PreferenceStore::GetInt("BodyColor" + std::to_string(c.ID) + name) == 1;
    for (VisualUpgrade& r : rims)
        r.unlocked = r.price <= 0 || PreferenceStore::GetInt("VehicleRim" + std::to_string(r.ID) + name) == 1;
}

}  // namespace game
