/*
 * Builds the bubbles of the decoration state and decides when they show. CreateBubbles makes them
 * once on entry, and what can change between contracts, such as the reward or the count, is read
 * through callbacks. UpdateCostBubble ties the cost to an idle, visible decoration. The progress
 * and description bubbles open together in ShowBubbles, which OpenDecorationWindow puts off while
 * collect animations counted by ClaimReward are still running.
 */
#include "base/text/format.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/economy/auto_factories/decorations/decoration_auto_factory_state.h"
#include "game/economy/auto_factories/decorations/decoration_factory_bubbles.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

namespace {

std::string ItemNameKey(const ILocationItemModel& item) {
  return Global::Localization::Masks::GetKey(Global::Localization::Masks::TOWN_ITEM_NAME, item.Uid());
}

}  // namespace

void DecorationAutoFactoryState::CreateBubbles() {
  CreateProgressBubble(Bind(this, &DecorationAutoFactoryState::GetLocalizationTitle), Settings()._hasSpeedUp);
  // When it is left out, _descriptionContractPresenter stays null, and ShowBubbles stops after the
  // progress bubble.
  if (!Settings()._dontShowDescription) CreateDescriptionBubble();
  CreateRewardBubble();
  CreateCostBubble();
}

std::string DecorationAutoFactoryState::GetLocalizationTitle() const {
  // A custom title comes first, then the name of the first reward, and the item's own name only
  // when there is no reward.
  if (!Settings()._customSpeedUpTitle.empty()) return Settings()._customSpeedUpTitle;
  const ConsumableAttachments rewards = Rewards();
  return rewards.empty() ? ItemNameKey(*Model()) : rewards.front()->GetItemConsumableConfig()->GetNameDescriptionKey();
}

void DecorationAutoFactoryState::CreateDescriptionBubble() {
  const auto bubble = New<DecorationContractDescriptionBubbleModel>();
  Anchor(*bubble, PivotType::Center);
  bubble->DescriptionKey = ItemNameKey(*Model());
  bubble->GetCompletedContractText = Bind(this, [this] {
    const Ref<ContractState> counter = Counter();
    // The running contract is already counted, hence the + 1. With a limit of 5 the first contract
    // has count 1 and reads 5/5, and the last reads 1/5.
    return Format("{0}/{1}", counter->MaxCount - counter->Count + 1, counter->MaxCount);
  });
  bubble->GetSpriteCountTextPairs = Bind(this, [this] {
    std::vector<DecorationContractDescriptionBubbleModel::Reward> rows;
    // A reward without an icon gets no row.
    for (const auto& reward : Rewards())
      if (const auto icon = reward->GetItemConsumableConfig()->Icon())
        rows.push_back({icon, Format("+{0}", reward->Count())});
    return rows;
  });
  _descriptionContractPresenter = Keep(New<BaseBubblePresenter>(bubble));
}

void DecorationAutoFactoryState::CreateRewardBubble() {
  const auto bubble = New<DecorationFactoryReadyBubbleModel>();
  Anchor(*bubble, PivotType::Top);
  bubble->OnClick = Bind(this, &DecorationAutoFactoryState::OnClick);
  // The contract's own icon goes before that of the first reward. Looked up on each call, since
  // the reward may differ from one contract to the next.
  bubble->Icon = Bind(this, [this]() -> Ref<Sprite> {
    const ConsumableAttachments rewards = Rewards();
    if (_contractConfig->Icon() || rewards.empty()) return _contractConfig->Icon();
    return rewards.front()->GetItemConsumableConfig()->Icon();
  });
  _readyBubblePresenter = Keep(New<PermanentPresenter>(bubble, Settings()._overrideReadyBubble));
}

void DecorationAutoFactoryState::CreateCostBubble() {
  const std::vector<ConsumableInfo>& costs = _contractConfig->CostConsumableInfos;
  // The first cost alone decides whether there is a bubble, while the bubble itself is given the
  // whole list. A first count of 0 is taken as free.
  if (costs.empty() || costs.front().Count == 0) return;

  const auto bubble = New<DecorationFactoryReadyBubbleModel>();
  Anchor(*bubble, PivotType::Top, Settings()._consumableBubblePivotId);
  bubble->OnClick = Bind(this, &DecorationAutoFactoryState::OnClick);
  bubble->Icon = [icon = costs.front().ItemConsumableConfig->Icon()] { return icon; };
  bubble->ShowCheckmark = Settings()._showCheckmark;
  bubble->Consumables = costs;
  _factoryConsumableBubblePresenter = Keep(New<PermanentPresenter>(bubble, Settings()._overrideConsumableBubble));
}

void DecorationAutoFactoryState::UpdateCostBubble() {
  // Worked out afresh from the current state, so it can be called after any change without saying
  // what changed.
  const bool isWanted = Settings()._manualStart && IsIdle() && IsFullyVisible();
  isWanted ? Show(_factoryConsumableBubblePresenter) : Hide(_factoryConsumableBubblePresenter);
}

void DecorationAutoFactoryState::OpenDecorationWindow() {
  if (!HasRunningContract()) return;
  // During a collect animation the request is only noted, and OnCollectAnimationEnded carries it
  // out.
  _bubblesWait = _collectAnimations > 0;
  if (!_bubblesWait) ShowBubbles();
}

void DecorationAutoFactoryState::OnCollectAnimationEnded() {
  // The order of these tests matters, as the flag may be taken only by the last animation. With
  // two running, the first call goes from 2 to 1 and returns with the flag untouched, and the
  // second reaches 0 and clears it.
  if (--_collectAnimations > 0 || !std::exchange(_bubblesWait, false) || !HasRunningContract()) return;
  // The player may have selected something else during the animation, and then the bubbles stay
  // closed.
  const auto selected = Session::Provider::Get<IInteractionProvider>()->SelectedView();
  if (selected && selected->GameObject() == _view->GameObject()) ShowBubbles();
}

void DecorationAutoFactoryState::ShowBubbles() {
  Show(_progressBubblePresenter);
  if (!_descriptionContractPresenter) return;
  // One that a tap opened is brought into view by the camera's own focus on such bubbles.
  _descriptionContractPresenter->ShowTarget(Bind(this, [this](const Ref<IUiElementHandler>& bubble) {
    // The callback can come after the state was left, so entry is tested first. The camera moves
    // only for a bubble that no tap opened and that lies off the screen.
    if (IsEntered() && !bubble->Model()->IsOpenedByTap && IsOutsideOfScreenBounds(bubble))
      FocusCameraCommand{Parent()}.Execute().Forget();
  }));
}

}  // namespace Tidewell
