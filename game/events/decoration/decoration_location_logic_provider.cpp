#include "game/events/decoration/decoration_location_logic_provider.h"

#include <algorithm>

#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/narrative/dialog/dialog_popup_model.h"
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
  _currentPhase = GetCurrentRewardPhase();
}

Task<> DecorationLocationLogicProvider::OnRun() {
  co_await BaseLocationLogicProvider::OnRun();
  _progressConfig = Cast<DecorationProgressConfig>(co_await Load<Object>(_progressConfigReference));
  _phasesConfig = Cast<DecorationEventPhasesConfig>(co_await Load<Object>(_phasesConfigReference));
  _currentPhase = GetCurrentRewardPhase();
  _subscribe += Message::LocationItem::State::Switched::Subscribe(this, [this] { UpdateProgress(); });
  _subscribe += Message::LocationItem::Removed::Subscribe(this, [this] { UpdateProgress(); });
  _subscribe += Message::Ui::Element::Hid::Subscribe(this, [this](const Message::Ui::Element::Hid& hid) {
    if (Is<DialogPopupModel>(hid.ElementModel)) CheckPhase();
  });
}

void DecorationLocationLogicProvider::OnRelease() {
  _subscribe.Clear();
  _progressUpdated.Clear();
  _currentProgressStage = nullptr;
}

// The first stage that still holds an untouched decoration; only the first item of each uid counts.
void DecorationLocationLogicProvider::UpdateProgress() {
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!_progressConfig || !items) return;
  for (const auto& stage : _progressConfig->DecorationStages())
    for (const auto& config : stage.ItemsInStage()) {
      if (!config) continue;
      const LocationItems found = items->TryGetLocationItems(config->Uid());
      if (found.empty()) continue;
      const Ref<IState> state = found.front()->ActiveState();
      if (!state || state->StateId() != _initialStateId) continue;
      _currentProgressStage = &stage.ItemsInStage();
      _progressUpdated.Invoke();
      return;
    }
}

bool DecorationLocationLogicProvider::IsStageReached(const std::string& uid) const {
  if (!_progressConfig || !_currentProgressStage) return false;
  for (const auto& stage : _progressConfig->DecorationStages()) {
    if (std::ranges::any_of(stage.ItemsInStage(),
                            [&uid](const auto& config) { return config && config->Uid() == uid; }))
      return true;
    if (&stage.ItemsInStage() == _currentProgressStage) return false;
  }
  return false;
}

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
  _currentPhase = current;
  if (current) GiveReward().Forget();
}

Task<> DecorationLocationLogicProvider::GiveReward() {
  const Ref<DecorationLocationLogicProvider> self(this);
  const DecorationEventPhase& phase = *_currentPhase;
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  std::vector<ConsumableAmount> amounts;
  for (const auto& reward : phase.Rewards()) {
    if (!reward.ConsumableConfig()) continue;
    attachments.push_back(New<ItemConsumableAttachment>(reward.ConsumableConfig(), reward.Count()));
    amounts.push_back({reward.ConsumableConfig(), reward.Count()});
  }
  const auto popup = New<GiveRewardsFromBoxPopupModel>();
  popup->BoxAnimationName = phase.BoxAnimationName();
  popup->TitleLocalizationKey = phase.BoxTitleLocalizationKey();
  popup->Rewards = AttachmentExtension::ToItemAttachments(attachments);
  co_await ShowElementCommand(popup, true).Execute();
  AddConsumablesCommand{.Consumables = std::move(amounts), .SourceActionName = "location_item", .Silent = true}
      .Execute()
      .Forget();
}

}  // namespace Tidewell
