#pragma once

namespace game {
class SaveUserData;
}

namespace content {

// Fills the profile's item catalogues: six trucks and the cosmetics, each with its icon, asset name,
// price and rewarded-ad count. Item 0 of every kind is the free starter.
void FillCatalogue(game::SaveUserData& profile);

}  // namespace content
