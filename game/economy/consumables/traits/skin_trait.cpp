/*
 * Finds a skin by uid in an item's config, first the trait itself and then the skins nested in it,
 * and checks a skin's own fields.
 */
#include "game/economy/consumables/traits/skin_trait.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/core/log/log.h"

namespace Tidewell {

Ref<ISkinTrait> TryGetSkinData(const IConfig& itemConfig, const std::string& itemUid) {
  if (const auto skin = itemConfig.TryGetTrait<ISkinTrait>()) {
    if (skin->Uid() == itemUid) return skin;
    // The search goes one level deep: skins nested inside a nested skin are not looked at.
    for (const auto& nested : skin->NestedSkinTraits())
      if (nested->Uid() == itemUid) return nested;
  }
  // Reached both when the config has no skin trait and when none of its skins has the uid.
  Log::Error(Format("Missing {0} in '{1}' to get skin data.", FullTypeName(typeid(ISkinTrait)), itemConfig.Uid()));
  return nullptr;
}

std::vector<std::string> SkinTrait::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_uid)) problems.push_back("_uid: a skin needs its uid");
  if (!_icon) problems.push_back("_icon: a skin needs its icon");
  if (IsBlank(_title)) problems.push_back("_title: a skin needs its title");
  return problems;
}

REGISTER_CHECKED_STORED(SkinTrait);

}  // namespace Tidewell
