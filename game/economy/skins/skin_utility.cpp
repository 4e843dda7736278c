/*
 * Tells which looks an item has, which one it wears and how to picture them, joining the module's
 * list with the family's config and the loaded icons. A look goes by its skin's uid, or by the
 * item's own uid when it is the default. GetCurrentSkinUid and GetAvailableSkins give out such
 * uids and ActivateSkin takes them back, so they can be compared and passed on as they are. The
 * functions keep no state and ask the session for the module each time.
 */
#include "game/economy/skins/skin_utility.h"

#include "engine/render/sprite.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/traits/skin_trait.h"
#include "game/economy/skins/skin_service.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

Ref<SelectableSkinsModule> SkinUtility::Module() {
  return Session::Service::Get<ISkinService>()->GetSelectableSkinsModule();
}

Task<> SkinUtility::ActivateSkin(const std::string& uid) { return Module()->SetSkin(uid); }

std::string SkinUtility::GetCurrentSkinUid(const std::string& itemUid) {
  const auto worn =
      Module()->GetOverrideSkins([&](const SelectableSkin& skin) { return skin.Active && skin.Item == itemUid; });
  // SetSkin leaves at most one active skin for an item; if the profile held more at the start, the
  // first in the config's order counts.
  return worn.empty() ? itemUid : worn.front().Uid;
}

bool SkinUtility::HasOverrideSkins(const std::string& groupUid) {
  // The groups are compared, so a skin for any item of the family is enough.
  return Contains(GetConverted(GetAvailableOverrideSkins(), &SelectableSkin::Group), groupUid);
}

std::vector<SelectableSkin> SkinUtility::GetAvailableOverrideSkins() {
  return Module()->GetOverrideSkins(&SelectableSkin::Available);
}

Task<SkinLook> SkinUtility::GetDefaultSkin(std::string itemUid) {
  const auto skin = Module()->TryGetSkin(itemUid);
  // The default looks are in the family's config, under the skin's group. An item without skins is
  // taken as its own family.
  const auto family =
      co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(skin ? skin->Group : itemUid).Execute();
  if (!family.Config) co_return {};
  const Ref<ISkinTrait> look = TryGetSkinData(*family.Config, itemUid);
  // Without a look in the config the result still has the uid, so the default can be chosen, but
  // no icon or title.
  co_return look ? SkinLook{itemUid, look->Icon(), look->Title()} : SkinLook{itemUid};
}

Task<std::vector<SkinLook>> SkinUtility::GetAvailableSkins(std::string itemUid) {
  using namespace Global::Localization;
  std::vector<SkinLook> looks;
  looks.push_back(co_await GetDefaultSkin(itemUid));
  // The loop runs over a copy, so a change of skin during a load does not disturb it. Icons load
  // one by one, which keeps the config's order.
  for (const SelectableSkin& skin : GetAvailableOverrideSkins()) {
    if (skin.Item != itemUid) continue;
    const Ref<Sprite> icon = co_await Load<Sprite>(skin.IconReference);
    looks.push_back({skin.Uid, icon, Masks::GetKey(Masks::CONSUMABLE_NAME, skin.LocalizationId)});
  }
  co_return looks;
}

Task<Ref<Sprite>> SkinUtility::GetWornIcon(std::string itemUid) {
  // The module is tested before HasOverrideSkins, which would use it unchecked.
  if (itemUid.empty() || !Module() || !HasOverrideSkins(itemUid)) co_return nullptr;
  const std::string worn = GetCurrentSkinUid(itemUid);
  for (const SkinLook& look : co_await GetAvailableSkins(itemUid))
    if (look.Uid == worn) co_return look.Icon;
  // Reached, for instance, when the worn skin's consumable has gone while the family has another
  // available: the skin is still active but no longer among the looks.
  co_return nullptr;
}

// A popup of the start, such as a compensation's, may ask before the session's configuration is there: it knows no
// skin yet.
Task<std::optional<InGameSkinData>> SkinUtility::TryGetSkinInfo(std::string consumableUid) {
  if (!Global::IsInitialized()) co_return std::nullopt;
  const Ref<InGameSkinsConfig> config = co_await Global::Config::LoadInGameSkinsConfig();
  co_return TryGet(config->GetInGameSkinData(),
                   [&](const InGameSkinData& skin) { return skin.ConsumableId() == consumableUid; });
}

}  // namespace Tidewell
