/*
 * Finds what a bare uid stands for by asking one kind of config after another and taking the first
 * match. A description is sought among boosters, map items and then consumables; an item config
 * among consumables, boosters and then map items. The order therefore decides when a uid is known
 * to more than one kind. When nothing matches, the uid is logged as an error and the answer is an
 * empty description or null.
 */
#include "game/services/content/commands/item_description_commands.h"

#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/skins/skin_utility.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {
namespace {

// Makes both text keys from the one key by mask, and leaves Label empty.
ConsumableDescription Describe(const std::string& key, Ref<Sprite> icon, Ref<SceneObject> preview = nullptr) {
  namespace Masks = Global::Localization::Masks;
  return {.NameKey = Masks::GetKey(Masks::CONSUMABLE_NAME, key),
          .DescriptionKey = Masks::GetKey(Masks::CONSUMABLE_DESCRIPTION, key),
          .Icon = std::move(icon),
          .Preview = std::move(preview)};
}

}  // namespace

Task<ConsumableDescription> TryLoadConsumableDescriptionCommand::Execute(
    this TryLoadConsumableDescriptionCommand self) {
  // A booster brings its own title and description keys, so the masks in Describe are not used for
  // it. Its label is filled only when it is also an ITemporaryBoosterConfig.
  if (const auto booster = co_await TryLoadBoosterConsumableConfigCommand{self._uid}.Execute()) {
    const auto temporary = As<ITemporaryBoosterConfig>(booster);
    co_return ConsumableDescription{.NameKey = booster->TitleKey(),
                                    .DescriptionKey = booster->DescriptionKey(),
                                    .Label = temporary ? temporary->Label() : "",
                                    .Icon = booster->Icon()};
  }
  // An item of the map that the shop does not sell, as the sea chest that a voyage finds, has its words but no picture
  // of the shop's.
  const auto item = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(self._uid).Execute();
  if (item.IsValid) {
    const auto product = item.Config->TryGetTrait<IShopProductTrait>();
    co_return product ? Describe(self._uid, product->Icon(), product->Preview()) : Describe(self._uid, nullptr);
  }
  if (const auto consumable = co_await ConsumableUtility::TryGetConsumableConfigByUid(self._uid)) {
    // A skin's words go by its localization id, while the icon still comes from the consumable.
    // Without skin info the uid itself is the key.
    const auto skin = co_await SkinUtility::TryGetSkinInfo(self._uid);
    co_return Describe(skin ? skin->LocalizationId() : self._uid, consumable->Icon());
  }

  Log::Error("Failed to load consumable description: " + self._uid);
  co_return {};
}

Task<Ref<IItemConfig>> TryLoadItemConfigCommand::Execute(this TryLoadItemConfigCommand self) {
  if (const auto consumable = co_await ConsumableUtility::TryGetConsumableConfigByUid(self._itemUid))
    co_return consumable;
  if (const auto booster = co_await TryLoadBoosterConsumableConfigCommand{self._itemUid}.Execute()) co_return booster;
  const auto item = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(self._itemUid).Execute();
  // The answer for a map item is made anew on each call and takes only the uid from the item's
  // config.
  if (item.IsValid) co_return New<TemporaryConsumableConfig>(item.Config->Uid());

  Log::Error("Failed to find IItemConfig by uid: '" + self._itemUid + "'");
  co_return nullptr;
}

}  // namespace Tidewell
