/*
 * Removes an obstacle from the map for a tool, or for a plain tap when no tool is configured, and
 * pays out its attachments. A tap opens the tool bubble or goes straight on to Destroy; a click in
 * the bubble, or a matching tool applied to the item, first runs the spend command. Both ways meet
 * in Destroy, and once the clip has had its time OnDestroyed removes the item and grants the
 * rewards. From spend to removal a write blocker holds the spend, and OnExit gives the tool back
 * if the state is left in that span.
 */
#include "game/location_items/world/destroyable_state.h"

#include "base/async/scope_guard.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/economy/tools/tool.h"
#include "game/economy/tools/tools_bubble_presenter.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/bubbles/tools/destroyable_bubble.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(DestroyableStateConfig);
REGISTER_STORED(DestroyableView);

Ref<IState> DestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DestroyableState>(model, item);
}

std::vector<std::string> DestroyableStateConfig::Validate() const { return CheckToolPrice(_consumableInfo); }

void DestroyableView::TriggerCreate() {
  // Undoes what TriggerDestroy does to the colliders, and stands before the skeleton check so that
  // a view without a skeleton can be tapped too.
  SetEnableColliders(true);
  if (!_skeletonAnimation) return;
  const auto state = _skeletonAnimation->State();
  state->SetAnimation(0, _createAnimationName, false);
  // Queued behind the create clip on the same track and looped; a second SetAnimation would cut
  // the create clip off.
  state->AddAnimation(0, _idleAnimationName, true, 0);
}

void DestroyableView::TriggerDestroy(Action onComplete, Action onCutOff) {
  SetEnableColliders(false);
  const auto playOut = [](this auto, Ref<DestroyableView> view, Action then, Action otherwise) -> Task<> {
    // If the coroutine is torn down during the wait, this guard's destructor reports the cut-off.
    // Holding `otherwise` by reference works because a coroutine's parameters outlive its locals.
    ScopeGuard cutOff([&otherwise] {
      if (otherwise) otherwise();
    });
    co_await Delay(FromSeconds(view->_destroyDuration), view->Lifetime());
    // Dismissed before `then` runs, so at most one of the two callbacks is called, even if `then`
    // throws or takes the view away.
    cutOff.Dismiss();
    then();
  };
  playOut(Ref<DestroyableView>(this), std::move(onComplete), std::move(onCutOff)).Forget();
  if (_skeletonAnimation) _skeletonAnimation->State()->SetAnimation(0, _destroyAnimationName, false);
}

std::vector<Ref<BaseAttachment>> DestroyableState::GetAttachments() {
  // The container is null until OnPrepare has run, so an item asked earlier reports no rewards.
  return _attachmentContainer ? _attachmentContainer->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

// The same roll as the storage check and the rewards.
void DestroyableState::GetAttachmentsTo(std::vector<Ref<BaseAttachment>>& list) {
  // Appends and does not clear the list. The loop runs over a vector returned by value, so moving
  // its elements out leaves the container's own as they are.
  for (auto& attachment : GetAttachments()) list.push_back(std::move(attachment));
}

Task<> DestroyableState::OnPrepare() {
  _view = co_await CreateView<DestroyableView>(Config().ViewReference());
  if (const auto& tool = Config().GetConsumableInfo().ItemConsumableConfig) _consumableIcon = tool->Icon();
  const auto& container = Config().GetAttachmentContainer();
  // Cloned once, here and not at the payout, so that what the storage check looks at is what gets
  // granted. A config with no container yields an empty one, which spares later steps a null
  // check.
  _attachmentContainer = container ? container->Clone() : New<AttachmentContainer>();
}

Task<> DestroyableState::OnEnter() {
  // No tool means no presenter, and the two go together from here on: OnViewClick tests the tool
  // before it uses the presenter, and Destroy tests the pointer.
  if (Config().GetConsumableInfo().ItemConsumableConfig)
    _destroyBubblePresenter = New<ToolsBubblePresenter>(CreateDestroyBubbleModel());
  // Subscribed after the presenter is made, since a tap uses it directly.
  _clicks = _view->ClickEvent().Subscribe(this, &DestroyableState::OnViewClick);
  _view->TriggerCreate();
  return {};
}

void DestroyableState::OnExit() {
  // Clicks end first, so that none can reach the presenter while it is being taken down.
  _clicks = {};
  AbandonHeldWrites();
  DisposeAll(_destroyBubblePresenter);
}

Ref<DestroyableBubbleModel> DestroyableState::CreateDestroyBubbleModel() {
  // Needs a tool in the config, as it is dereferenced below; OnEnter calls this only when there is
  // one.
  const auto& tool = Config().GetConsumableInfo();
  const auto model = NewBubbleModel<DestroyableBubbleModel>(_view, PivotType::Top, Model()->Uid());
  model->TotalConsumableCount = tool.Count;
  // A callback and not a number, so each call reads the player's stock as it is then. It captures
  // the uid by value and does not depend on this state being alive.
  model->GetCurrentConsumableCount = [uid = tool.ItemConsumableConfig->Uid()] {
    return ConsumableUtility::GetConsumableCount(uid);
  };
  model->ConsumableIcon = _consumableIcon;
  model->DestroyAction = Bind(this, &DestroyableState::OnBubbleClick);
  model->ConsumableConfig = tool.ItemConsumableConfig;
  return model;
}

void DestroyableState::OnViewClick() {
  if (_isDestroying) return;
  PlaySound(Config().ClickClip());
  // With no tool the tap itself destroys, after the room check. With one the tap only opens the
  // bubble, and the room check waits for the click there.
  if (!Config().GetConsumableInfo().ItemConsumableConfig) return CheckRoomThen(Bind(this, &DestroyableState::Destroy));
  _destroyBubblePresenter->ShowTarget();
}

void DestroyableState::OnBubbleClick() {
  if (_paying.IsBusy() || _isDestroying) return;
  CheckRoomThen(Bind(this, [this] { SpendToolAndDestroy().Forget(); }));
}

// One unit, whatever the bubble asks for; a player who has none is offered some. The spend shows at once and the
// obstacle goes once its animation has played, but they reach the server together: a game killed in between keeps
// both the tool and the obstacle.
Task<> DestroyableState::SpendToolAndDestroy() {
  // The room check goes on by callback, so the conditions that OnBubbleClick tested may have
  // changed and are tested again.
  if (_isDestroying || !IsEntered()) co_return;
  // Held as a local across the await, so further bubble clicks are turned away until this
  // coroutine ends.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  co_await SpendToolCommand{.ToolConfig = Config().GetConsumableInfo().ItemConsumableConfig,
                            .SourceActionName = "destroy",
                            .SourceObjectName = Model()->Uid(),
                            .MinCount = 1,
                            .StillWanted = WhileEntered()}
      .Execute();
  if (!IsEntered() || _isDestroying) co_return;
  // Nothing has been sent since the spend was written: the command ends in the call that writes it.
  _spendHeld = New<StateWriteBlocker>("DestroyableState");
  // The blocker must be in its field before this call: from here either OnDestroyed or OnExit
  // settles the spend.
  Destroy();
}

// Left before the obstacle has gone, as when the player leaves the map during its clip: the tool comes back, so that
// neither reaches the server. At the end of the session neither does anyway.
void DestroyableState::AbandonHeldWrites() {
  // Emptying the field as it is read lets one spend be settled once: whichever of this method and
  // OnDestroyed comes first takes the blocker, and the other finds null.
  const auto held = std::exchange(_spendHeld, nullptr);
  if (!held) return;
  if (held->HasOutlivedItsSession()) return held->Abandon();
  const auto giveBack = [](this auto, Ref<StateWriteBlocker> spend, AddConsumablesCommand refund) -> Task<> {
    // Runs when the coroutine ends, after the refund or if it throws. The blocker is thus still
    // held while the tool is added back: a player with 5 tools goes to 4 at the spend and back to
    // 5 here.
    const ScopeGuard release([spend] { spend->Abandon(); });
    co_await refund.Execute();
  };
  // The state is being left, so the coroutine gets all it needs as arguments and does not touch
  // `this`. The 1 has to match MinCount in SpendToolAndDestroy, or leaving during the clip would
  // change the player's stock.
  giveBack(held, AddConsumablesCommand{.Consumables = {{Config().GetConsumableInfo().ItemConsumableConfig, 1}},
                                       .SourceActionName = "destroy",
                                       .SourceObjectName = Model()->Uid()})
      .Forget();
}

void DestroyableState::CheckRoomThen(Action onComplete) {
  // With the check off, `onComplete` runs inside this call, so callers must be ready for it before
  // they call.
  if (!Config().NeedCheckStorageFullness()) return onComplete();
  CheckStorageFullness(_attachmentContainer, std::move(onComplete));
}

void DestroyableState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  const auto& wanted = Config().GetConsumableInfo().ItemConsumableConfig;
  // Another kind of tool, another consumable, or an obstacle that takes no tool: nothing is spent
  // and ToolApplied is not published.
  if (tool->GetToolType() != ToolType::Consumable || !wanted || tool->GetConsumableConfig() != wanted) return;
  OnBubbleClick();
  // Goes out as soon as OnBubbleClick returns, which can be while the spend is still awaited.
  Message::LocationItem::ToolApplied::Publish();
}

void DestroyableState::Destroy() {
  if (_isDestroying) return;
  // Not lowered again, so one state object destroys once. It is raised before the clip starts,
  // which shuts out taps and tools while it plays.
  _isDestroying = true;
  if (_destroyBubblePresenter) _destroyBubblePresenter->HideTarget();
  // No cut-off callback is passed: if the view goes first, OnDestroyed does not run and a held
  // spend is left to OnExit.
  _view->TriggerDestroy(Bind(this, &DestroyableState::OnDestroyed));
}

// The state may be left by the removal; what it grants is its own roll, held here.
void DestroyableState::OnDestroyed() {
  PlaySound(Config().RemoveClip());
  const std::string source = "destroy_" + Model()->Uid();
  const Ref<ILocationItem> item = Parent();
  // The removal leaves the state: the spend is no longer the state's to give back.
  const auto spend = std::exchange(_spendHeld, nullptr);
  if (item) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  const auto granted = ProcessAttachments(_attachmentContainer, source);
  // Released only after the removal has been started and the rewards granted, so that the spend is
  // not let go ahead of them.
  if (spend) spend->Dispose();

  const auto type = LocationUtility::GetCurrentLocationType();
  // What follows is battle pass progress, counted on expedition maps alone; the rewards have been
  // granted on any map by now.
  if (type != LocationType::PermanentExpedition && type != LocationType::TemporaryExpedition) return;
  Message::BattlePass::Task::ResourcesChanged changed;
  // One entry for each attachment, without merging: two grants of 5 of the same good are reported
  // as 5 and 5, not as 10.
  for (const auto& attachment : granted)
    changed.Consumables.push_back({attachment->GetConsumableConfig(), attachment->Count()});
  Message::BattlePass::Task::ResourcesChanged::Publish(changed);
}

}  // namespace Tidewell
