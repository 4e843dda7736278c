/*
 * Runs the two ways of presenting rewards from start to end. A list is shown first, and once it is
 * answered its consumables fly off while decorations get popups of their own. A box is shown first
 * too, but there the command also grants the contents, after the popup has been hidden. Neither
 * goes on to its second half before the player is done with the first popup.
 */
#include "game/ui/rewards/popups/reward_commands.h"

#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/rewards/popups/reward_list_popups.h"
#include "game/ui/rewards/popups/reward_notice_popups.h"

namespace Tidewell {
namespace {

// Each decoration gets a popup of its own; one that the shop cannot show gets none.
void ShowDecorationReward(const Ref<ILocationItemConfig>& config) {
  const auto product = config ? config->TryGetTrait<IShopProductTrait>() : nullptr;
  // A missing config, a missing trait and a missing preview all end here, before the message is
  // published.
  if (!product || !product->Preview()) return;
  Message::LocationItem::Received::Publish(config);
  const auto model = New<DecorRewardPopupModel>();
  model->RewardSprite = product->Icon();
  model->Count = 1;
  ShowElementCommand(model, false).Execute().Forget();
}

// Not deferred: the caller's grant has announced the experience already.
void ShowFlyRewards(const std::vector<RewardItemInfo>& rewards, Vector3 position) {
  // Only consumables are gathered here. With two kinds of coins and a chair, the list gets two
  // entries and the chair goes to its own popup.
  EffectUtility::Attachments goods;
  for (const RewardItemInfo& reward : rewards) {
    if (const auto consumable = As<ItemConsumableConfig>(reward.ItemConfig))
      goods.push_back(New<ItemConsumableAttachment>(consumable, reward.Count));
    else
      ShowDecorationReward(reward.LocationItemConfig);
  }
  EffectUtility::CreateOverlayConsumableEffects(position, goods);
}

}  // namespace

// The command is taken by value, so the coroutine keeps its own copy and the caller's may be a
// temporary that ends during a wait.
Task<> ShowRewardsCommand::Execute(this ShowRewardsCommand self) {
  const auto config = co_await LoadFeatureConfigCommand<IPopupsConfig>("IPopupsConfig").Execute();
  if (!config) co_return;
  const auto model = New<CompactRewardPopupModel>();
  model->Rewards = self.Rewards;
  model->HeaderLocalizationKey = config->NewsRewardsHeaderKey();
  model->CompensationTextLocalizationKey = config->NewsRewardsTitleKey();
  // A second list waits its turn; refused as a double, it would never be answered.
  co_await ShowElementCommand(model, false).Execute();
  // The list's answer is the position that the rewards fly from, so the flights cannot start
  // before it is answered.
  ShowFlyRewards(self.Rewards, co_await model->CompleteSource.GetTask());
}

Task<> GiveBoxRewardsCommand::Execute(this GiveBoxRewardsCommand self) {
  const TaskSource<> hidden;
  const auto model = New<GiveRewardsFromBoxPopupModel>();
  model->BoxAnimationName = self.Info.AnimationName;
  model->Rewards = self.Info.Attachments;
  model->TitleLocalizationKey = self.Info.TitleLocalizationKey;
  // The callback holds a copy of the source, and completing that copy ends the wait below.
  model->OnHide = [hidden] { hidden.Complete(); };
  // Not awaited, as the command waits for the hiding instead. The model's own pick-up source stays
  // unset, which the popup allows for.
  ShowElementCommand(model, false).Execute().Forget();
  co_await hidden.GetTask();

  // The counters take their totals from the flying rewards.
  co_await GrantWithMarkCommand{.Grant = {.Consumables = self.Info.ConsumablesAttachments,
                                          .SourceActionName = self.Info.SourceActionName,
                                          .SourceObjectName = self.Info.SourceObjectName,
                                          .Silent = true},
                                .Mark =
                                    [&self](auto&) {
                                      // The mark is optional. Capturing by reference holds because
                                      // the grant is awaited while this coroutine, and its copy of
                                      // the command, still exist.
                                      if (self.Info.MarkTaken) self.Info.MarkTaken();
                                    }}
      .Execute();
}

}  // namespace Tidewell
