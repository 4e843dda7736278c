#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/economy/skins/in_game_skins_config.h"
#include "game/economy/skins/selectable_skins_module.h"

namespace Tidewell {

class Sprite;

// A look as a popup shows it. An item's default look has the item's uid.
struct SkinLook {
  std::string Uid;
  Ref<Sprite> Icon;
  std::string TitleKey;
};

namespace SkinUtility {

Ref<SelectableSkinsModule> Module();

// Takes a skin's uid, or an item's for its default look.
Task<> ActivateSkin(const std::string& uid);

// The item's own uid while it has its default look.
std::string GetCurrentSkinUid(const std::string& itemUid);

// Whether the player has a skin of the family with that uid.
bool HasOverrideSkins(const std::string& groupUid);
std::vector<SelectableSkin> GetAvailableOverrideSkins();

// All empty when the family's config is missing.
Task<SkinLook> GetDefaultSkin(std::string itemUid);

// The default look, then the skins that the player has.
Task<std::vector<SkinLook>> GetAvailableSkins(std::string itemUid);

// The picture of the look that the item wears, for a building shown in the interface; null while the player has no
// other look for it.
Task<Ref<Sprite>> GetWornIcon(std::string itemUid);

Task<std::optional<InGameSkinData>> TryGetSkinInfo(std::string consumableUid);

}  // namespace SkinUtility

}  // namespace Tidewell
