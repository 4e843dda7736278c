#include "game/voyages/any_ship_box_state.h"

#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/core/scene/component_waits.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location_items/commands/item_commands.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_STORED(AnyShipBoxStateConfig);
REGISTER_STORED(AnyShipBoxView);

Ref<IState> AnyShipBoxStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AnyShipBoxState>(model, item);
}

void AnyShipBoxView::PlayIdle() {
  if (_skeletonAnimation)
    PlayAnimations(_skeletonAnimation->State(), false, {_dropAnimationName, _staticAnimationName});
}

void AnyShipBoxView::PlayOpen(Action onComplete) {
  if (_skeletonAnimation) PlayAnimations(_skeletonAnimation->State(), false, {_openAnimationName});
  WaitForSeconds(this, _openDuration, std::move(onComplete));
}

Task<> AnyShipBoxState::OnEnter() {
  _click = _view->ClickEvent().Subscribe(this, &AnyShipBoxState::OnViewClick);
  _view->PlayIdle();
  return {};
}

void AnyShipBoxState::OnExit() { _click = {}; }

// One opening at a time: further taps would pay the box again. A box that did not fit stays closed and can be tapped
// once more.
void AnyShipBoxState::OnViewClick() {
  if (!_isOpening) Open().Forget();
}

Task<> AnyShipBoxState::Open() {
  const auto checking = _checking.TryHold();
  if (!checking) co_return;
  ConsumableAttachments rewards = co_await BuildRewards();
  if (!IsEntered()) co_return;
  co_await CheckStorageFullness(rewards, Bind(this, [this, rewards] {
                                  _isOpening = true;
                                  _view->PlayOpen(Bind(this, [this, rewards] { Payout(rewards); }));
                                }));
}

// A good that the content does not know, or a count that is no number, is logged and left out; the rest is paid.
Task<ConsumableAttachments> AnyShipBoxState::BuildRewards() {
  ConsumableAttachments rewards;
  const Json data = Model()->Data();
  if (!data.IsObject()) co_return rewards;
  for (const JsonMember& entry : data.Members()) {
    if (!entry.Value.IsNumber()) {
      Log::Error(Format("[AnyShipBoxState] {0}: the count of {1} is no number", Model()->Uid(), entry.Key));
      continue;
    }
    const auto config = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(entry.Key).Execute();
    if (!config) {
      Log::Error(Format("[AnyShipBoxState] {0}: there is no good {1}", Model()->Uid(), entry.Key));
      continue;
    }
    rewards.push_back(New<ItemConsumableAttachment>(config, entry.Value.As<int>()));
  }
  co_return rewards;
}

// The goods fly out, and a line over the crate names them, for those bound for a storage have no counter on the screen.
// A voyage that found no goods still leaves a crate on the quay, which then says that it was empty.
void AnyShipBoxState::Payout(ConsumableAttachments rewards) {
  if (!IsEntered()) return;
  std::erase_if(rewards, [](const auto& reward) { return reward->Count() <= 0; });
  const std::string goods = EffectUtility::InWords(rewards);
  if (goods.empty()) {
    ShowFlyingTextCommand(View(), "ship_box.empty", false).Execute().Forget();
  } else {
    // Asked for before the grant, whose experience may bring a gift or a level that would end the line unread.
    ShowFlyingTextCommand(View(), "ship_box.opened", false, {ValuePair("goods", goods)})
        .HeldUntilRead(std::make_shared<const LineBeingRead>())
        .Execute()
        .Forget();
  }
  ProcessAttachments(rewards, "sea_expedition_chest");
  RemoveLocationItem();
}

void AnyShipBoxState::ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                                         const ConsumableChangeReason&) {
  const Vector3 position = _view->GetPivot(PivotType::ConsumableEffect)->WorldPosition();
  EffectUtility::CreateFountainConsumableEffects(position, attachments, 0, 0.15f, false);
  AddConsumablesCommand add{.ChangeReason = {ConsumableChangeReasonType::CollectContract},
                            .SourceActionName = sourceActionName,
                            .SourceObjectName = Model()->Uid()};
  for (const auto& attachment : attachments)
    add.Consumables.push_back({attachment->GetConsumableConfig(), attachment->Count()});
  add.Execute().Forget();
}

void AnyShipBoxState::RemoveLocationItem() {
  RemoveLocationItemCommand{.Context = GetContext(), .Items = {Parent()}}.Execute().Forget();
}

}  // namespace Tidewell
