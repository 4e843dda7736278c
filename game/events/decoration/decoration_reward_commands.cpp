/*
 * Grants decorations to the town and shows the player what was won. Both commands wrap the
 * decoration's uid in a temporary consumable, add it under the town's uid, and open a popup only
 * after the goods are stored. They differ in what they wait for: one lasts until the popup is
 * hidden, the other only until it is shown.
 */
#include "game/events/decoration/decoration_reward_commands.h"

#include "base/async/task_source.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location/config/location_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/reward_notice_popups.h"

namespace Tidewell {

namespace {

// Decorations go to the town's store wherever they are won, so that one won on an event island is not dropped with
// the island's own goods.
std::string TownUid() { return Global::Config::TownLocation()->Uid(); }

}  // namespace

// The uid is taken by value, since the coroutine still needs it after its first suspension, when a
// caller's string may be gone.
Task<> MarkNewInShop(std::string uid) {
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto town = co_await locations->GetOrCreateLocationModel(TownUid());
  // The list is read inside the update, so the new uid is appended to what the model holds at that
  // moment.
  co_await UpdateLocationModelCommand(town, [uid](const Ref<ILocationModel>& model) {
    std::vector<std::string> items = model->NewShopItems();
    items.push_back(uid);
    model->SetNewShopItems(items);
    Message::LocationItem::Given::Publish(uid);
  }).Execute();
}

// Taking self by value puts the command into the coroutine's frame, so a temporary command can be
// started and its fields last to the end.
Task<> GiveDecorationRewardCommand::Execute(this GiveDecorationRewardCommand self) {
  const std::string uid = self._consumableInfo.ItemConsumableConfig->Uid();
  co_await AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), self._consumableInfo.Count}},
                                 .LocationUid = TownUid(),
                                 .SourceActionName = "location_item"}
      .Execute();
  co_await MarkNewInShop(uid);

  TaskSource<> hidden;
  const auto model = New<DecorRewardPopupModel>();
  model->RewardSprite = self._icon;
  model->Count = self._consumableInfo.Count;
  // Set before the popup is shown, so that even an immediate closing completes the task awaited
  // below.
  model->OnHide = [hidden] { hidden.Complete(); };
  co_await ShowElementCommand(model, true).Execute();
  co_await hidden.GetTask();
}

// Builds the command without running it, so a caller can add to it first.
AddConsumablesCommand GiveRewardDecorationCommand::Goods() const {
  return {.Consumables = {{New<TemporaryConsumableConfig>(_locationItemConfig->Uid()), _count}},
          .LocationUid = TownUid(),
          .SourceActionName = AddReason,
          .SourceObjectName = AddReasonContext};
}

Task<> GiveRewardDecorationCommand::Execute() {
  // Keeps the command alive across the awaits, even if the caller drops its own reference
  // meanwhile.
  const Ref<GiveRewardDecorationCommand> self(this);
  if (!SkipAddConsumable) co_await Goods().Execute();
  // Published also when adding was skipped, and after the add otherwise, so listeners find the
  // goods in the store.
  Message::LocationItem::Received::Publish(_locationItemConfig);

  // The plain reward popup, or the one whose claim flies the decoration to the shop.
  if (SkipFlyAnimation) {
    const auto model = New<DecorRewardPopupModel>();
    // The plain popup takes its picture from the shop trait, so a config used with
    // SkipFlyAnimation must have one.
    model->RewardSprite = _locationItemConfig->GetTrait<IShopProductTrait>()->Icon();
    model->Count = _count;
    co_await ShowElementCommand(model, true).Execute();
  } else {
    const auto model = New<GetDecorationPopupModel>();
    model->LocationItemConfig = _locationItemConfig;
    model->Count = _count;
    co_await ShowElementCommand(model, true).Execute();
  }
}

}  // namespace Tidewell
