/*
 * Works out which stage of decorations is open and pays a reward box when the player moves into
 * another phase. Switched and removed items lead to UpdateProgress, which looks through the
 * configured stages for an item still in its initial state and tells listeners about the stage
 * found. A closed dialog leads to CheckPhase, which compares the phase now current with the
 * remembered one and starts GiveReward on a change. The stage and phase are kept as pointers into
 * the loaded configs, so they are compared by address.
 */
#include "game/events/decoration/decoration_location_logic_provider.h"

#include <algorithm>

#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/levels/level_commands.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(DecorationLocationLogicProvider);

void DecorationLocationLogicProvider::SetConfigs(Ref<DecorationProgressConfig> progress,
                                                 Ref<DecorationEventPhasesConfig> phases, std::string initialStateId) {
  _progressConfig = std::move(progress);
  _phasesConfig = std::move(phases);
  _initialStateId = std::move(initialStateId);
  // Needs the new phases in place; it makes them the baseline, so that CheckPhase pays only for a
  // later change.
  _currentPhase = GetCurrentRewardPhase();
}

Task<> DecorationLocationLogicProvider::OnRun() {
  co_await BaseLocationLogicProvider::OnRun();
  _progressConfig = Cast<DecorationProgressConfig>(co_await Load<Object>(_progressConfigReference));
  _phasesConfig = Cast<DecorationEventPhasesConfig>(co_await Load<Object>(_phasesConfigReference));
  // Taken before the dialog subscription, so the first check already has a phase to compare with.
  _currentPhase = GetCurrentRewardPhase();
  // No update is made here: the stage stays null until one of these messages arrives or
  // UpdateProgress is called from outside.
  _subscribe += Message::LocationItem::State::Switched::Subscribe(this, [this] { UpdateProgress(); });
  _subscribe += Message::LocationItem::Removed::Subscribe(this, [this] { UpdateProgress(); });
  _subscribe += Message::Ui::Element::Hid::Subscribe(this, [this](const Message::Ui::Element::Hid& hid) {
    // Other interface elements are ignored; only a closed dialog can start a reward.
    if (Is<DialogPopupModel>(hid.ElementModel)) CheckPhase();
  });
}

void DecorationLocationLogicProvider::OnRelease() {
  _subscribe.Clear();
  _progressUpdated.Clear();
  // The pointer leads into the progress config's own list, so it is not kept past the release.
  _currentProgressStage = nullptr;
}

// The first stage that still holds an untouched decoration; only the first item of each uid counts.
void DecorationLocationLogicProvider::UpdateProgress() {
  // For stages {a, b} and {c}, with a and b restored and c untouched, the second stage becomes
  // current. When no untouched decoration is left, the previous stage stays and no event is
  // raised.
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!_progressConfig || !items) return;
  for (const auto& stage : _progressConfig->DecorationStages())
    for (const auto& config : stage.ItemsInStage()) {
      if (!config) continue;
      const LocationItems found = items->TryGetLocationItems(config->Uid());
      // A decoration with no item in the bar does not hold its stage open.
      if (found.empty()) continue;
      const Ref<IState> state = found.front()->ActiveState();
      if (!state || state->StateId() != _initialStateId) continue;
      // Set before the event, so that listeners asking for the stage or for IsStageReached get the
      // new answer.
      _currentProgressStage = &stage.ItemsInStage();
      _progressUpdated.Invoke();
      return;
    }
}

// Walks the stages in order up to the current one. With the second of three current, uids of the
// first and second give true, those of the third false.
bool DecorationLocationLogicProvider::IsStageReached(const std::string& uid) const {
  if (!_progressConfig || !_currentProgressStage) return false;
  for (const auto& stage : _progressConfig->DecorationStages()) {
    if (std::ranges::any_of(stage.ItemsInStage(),
                            [&uid](const auto& config) { return config && config->Uid() == uid; }))
      return true;
    // Checked after the stage's own items, so that the current stage itself counts as reached.
    if (&stage.ItemsInStage() == _currentProgressStage) return false;
  }
  return false;
}

// Null until the phases config is loaded; CheckPhase and the baseline in OnRun both rely on this
// one answer.
const DecorationEventPhase* DecorationLocationLogicProvider::GetCurrentRewardPhase() const {
  return _phasesConfig ? CurrentRewardPhaseOf(_phasesConfig->Phases()) : nullptr;
}

std::vector<DecorationPhaseStatus> DecorationLocationLogicProvider::Phases() const {
  return _phasesConfig ? _phasesConfig->Phases() : std::vector<DecorationPhaseStatus>{};
}

// A phase that has become current since the last check pays its box, once; the one current at the start never does.
void DecorationLocationLogicProvider::CheckPhase() {
  const DecorationEventPhase* current = GetCurrentRewardPhase();
  if (current == _currentPhase) return;
  // Remembered before the reward starts, so a dialog that closes while the box is still open does
  // not pay the same phase again.
  _currentPhase = current;
  if (current) GiveReward().Forget();
}

// The box's goods are owed from the moment it shows until it is opened: a session that ends before leaves them to the
// next start's list of what is still the player's, rather than paid unseen or lost.
Task<> DecorationLocationLogicProvider::GiveReward() {
  // Keeps the provider alive while the popup waits for the player.
  const Ref<DecorationLocationLogicProvider> self(this);
  const CancellationToken session = Session::Token();
  // Bound once at the start, because _currentPhase may move on while the box is open. CheckPhase
  // calls this only with a phase present.
  const DecorationEventPhase& phase = *_currentPhase;
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  std::vector<ConsumableAmount> amounts;
  ConsumableCounts owed;
  // Fills three lists from the same rewards: what the popup shows, what is handed over at the end
  // and what is recorded as owed. Entries without a consumable are left out of all three.
  for (const auto& reward : phase.Rewards()) {
    if (!reward.ConsumableConfig()) continue;
    attachments.push_back(New<ItemConsumableAttachment>(reward.ConsumableConfig(), reward.Count()));
    amounts.push_back({reward.ConsumableConfig(), reward.Count()});
    owed.push_back({reward.ConsumableConfig()->Uid(), reward.Count()});
  }
  const RewardSource from{phase.BoxTitleLocalizationKey()};
  co_await AddLevelUpRewardsCommand(std::move(owed), from).Execute();
  const auto popup = New<GiveRewardsFromBoxPopupModel>();
  popup->BoxAnimationName = phase.BoxAnimationName();
  popup->TitleLocalizationKey = phase.BoxTitleLocalizationKey();
  popup->Rewards = AttachmentExtension::ToItemAttachments(attachments);
  popup->PickUpCompletionSource.emplace();
  // The task is taken before the popup is shown, so that a very quick pick-up is not missed.
  const Task<> pickedUp = popup->PickUpCompletionSource->GetTask();
  co_await ShowElementCommand(popup, true).Execute();
  // If the wait fails or the session ends, the hand-over below is skipped and the goods stay owed.
  if (!co_await SafeAwait(pickedUp, session)) co_return;
  // The box flies its goods to their counters itself.
  co_await ProcessUnreceivedRewardCommand{.RequiredConsumables = std::move(amounts),
                                          .SourceActionName = "location_item",
                                          .FlownByItsPopup = true,
                                          .From = from}
      .Execute();
}

}  // namespace Tidewell
