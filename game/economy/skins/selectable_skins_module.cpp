/*
 * Joins the skins of the config with the player's stored choices in one list, and answers from
 * that list. The start fills it and then switches on the assets of the active skins. From then on
 * SetSkin changes the flags, the profile and the assets together. Active is read from the profile
 * only at the start, so a choice stored by another route would not show here.
 */
#include "game/economy/skins/selectable_skins_module.h"

#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/skins/in_game_skins_config.h"
#include "game/economy/skins/skin_commands.h"
#include "game/profile/player/skins_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

Task<> SelectableSkinsModule::OnInitialize() {
  const Ref<InGameSkinsConfig> config = co_await Global::Config::LoadInGameSkinsConfig();
  const auto choices = ProfileServiceUtility::GetModel<ISkinsModel>();
  // Available keeps its default of false in this list; GetOverrideSkins works it out in the copies
  // that it returns.
  _selectableSkins = GetConverted(config->GetInGameSkinData(), [&](const InGameSkinData& data) {
    return SelectableSkin{.Uid = data.Uid(),
                          .ConsumableUid = data.ConsumableId(),
                          .Item = data.TargetItem(),
                          .Group = data.Group(),
                          .IconReference = data.IconSkinReference(),
                          .LocalizationId = data.LocalizationId(),
                          .Active = choices->GetSkinCount(data.Uid()) == ISkinsModel::ACTIVE_SELECTABLE_SKIN};
  });
  // This needs the filled list, from which ActiveSkinUids picks.
  co_await ActivateSkinsCommand{ActiveSkinUids()}.Execute();
  Log::Info(Format("[Skins] Selectable override skins amount detected = '{0}'", _selectableSkins.size()));
}

// The choice is made and stored before any wait, so a second one cannot get between its steps.
Task<> SelectableSkinsModule::SetSkin(std::string uid) {
  // An item's uid goes before a skin's: if both had the same one, the call would mean the default
  // look.
  const bool namesItem = TryGetSkin(uid).has_value();
  const auto chosen = TryGet(_selectableSkins, [&](const SelectableSkin& skin) { return skin.Uid == uid; });
  if (!namesItem && !chosen)
    throw NotFoundError(Format("There is no skin, and no item with skins, called \"{}\".", uid));

  const auto choices = ProfileServiceUtility::GetModel<ISkinsModel>();
  DeactivateSkinsCommand dropped;
  ActivateSkinsCommand taken;
  // Suppose an item "house" has the skins "red", now active, and "blue". SetSkin("blue") drops
  // "red" and takes "blue"; SetSkin("house") drops the active one and takes none. Skins of other
  // items, and inactive ones that are not wanted, are passed over.
  for (SelectableSkin& skin : _selectableSkins) {
    const bool isWanted = !namesItem && skin.Uid == uid;
    if (skin.Item != (namesItem ? uid : chosen->Item) || !(isWanted || skin.Active)) continue;
    skin.Active = isWanted;
    isWanted ? choices->SetSkin(skin.Uid) : choices->RemoveSkin(skin.Uid);
    (isWanted ? taken.SkinsUids : dropped.SkinsUids).push_back(skin.Uid);
  }
  // The two commands run side by side, so nothing may rely on the old skin being off before the
  // new one is on.
  co_await WhenAll({dropped.Execute(), taken.Execute()});
}

std::optional<SelectableSkin> SelectableSkinsModule::TryGetSkin(const std::string& itemUid) const {
  return TryGet(GetOverrideSkins(), [&](const SelectableSkin& skin) { return skin.Item == itemUid; });
}

// Availability is read afresh, because rewards are often granted without a message.
std::vector<SelectableSkin> SelectableSkinsModule::GetOverrideSkins(const SkinTest& test) const {
  // Working on a copy leaves the module's list untouched, and lets callers keep the result across
  // waits while SetSkin changes the list.
  std::vector<SelectableSkin> skins = _selectableSkins;
  for (SelectableSkin& skin : skins) skin.Available = ConsumableUtility::GetConsumableCount(skin.ConsumableUid) > 0;
  return test ? Where(skins, test) : skins;
}

// Availability plays no part here, so a chosen skin whose consumable has gone is still listed.
std::vector<std::string> SelectableSkinsModule::ActiveSkinUids() const {
  return GetConverted(Where(_selectableSkins, &SelectableSkin::Active), &SelectableSkin::Uid);
}

}  // namespace Tidewell
