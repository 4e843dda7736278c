/*
 * Runs a decoration that works on one contract at a time and leaves through EndedContracts once
 * its count has reached the limit. OnEnter creates or resumes the contract, and GiveReward pays it
 * out and lets CheckCompletedContractsCount choose between leaving, starting again and waiting for
 * payment. The count rises when a contract starts, not when it is collected, and is kept in the
 * model's ContractStates under the contract's uid. With _manualStart an idle decoration shows its
 * cost, and a tap pays for the next start.
 */
#include "game/economy/auto_factories/decorations/decoration_auto_factory_state.h"

#include "game/core/global/analytics_constants.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

REGISTER_STORED(DecorationAutoFactoryStateConfig);

Ref<IState> DecorationAutoFactoryStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DecorationAutoFactoryState>(model, item);
}

std::vector<AssetUid> DecorationAutoFactoryStateConfig::GetConfigAssets() const {
  return SetAssets({ContractConfigReference(), _overrideConsumableBubble, _overrideReadyBubble, _effectReference,
                    _producingAudioClipInfo.GetAudioClip()});
}

Task<> DecorationAutoFactoryState::OnPrepare() {
  co_await ProducerState::OnPrepare();
  SetupAttachments(co_await TryGetSavedAttachments());
}

Task<> DecorationAutoFactoryState::OnEnter() {
  SaveAttachments();
  WatchContracts();
  // Must come before the bubbles and ResumeContract: both reach Counter, which searches by the
  // current uid. Progress under an old id would not be found, and the count would begin again at
  // 0.
  MigrateContracts();
  CreateBubbles();
  if (Model()->Contracts().empty())
    _contractPresenter->CreateEmptyContract();
  else
    ResumeContract();
  co_return;
}

void DecorationAutoFactoryState::OnExit() {
  // A finished contract needs no stop here, since OnContractCompleted has already silenced it.
  if (HasRunningContract()) StopAudioEffect();
  ProducerState::OnExit();
}

// Moves stored progress onto the contract that the config names now. An empty slot stays empty: with an id it would
// count as finished at the next start.
void DecorationAutoFactoryState::MigrateContracts() {
  if (Model()->Contracts().empty() || Model()->ContractStates().empty()) return;
  if (const auto& contract = Model()->Contracts().front(); !contract->IsEmpty()) contract->Id = _contractConfig->Uid();
  // Only the id changes. A count of 2 out of 5 under the old id stays 2 out of 5 under the new
  // one.
  Model()->ContractStates().front()->Id = _contractConfig->Uid();
  SaveModel();
}

void DecorationAutoFactoryState::ResumeContract() {
  if (GetCompletedContract()) {
    _view->TriggerReady();
    SetupReadyContractsView();
  } else if (HasRunningContract()) {
    _view->TriggerProduction();
    ShowTimesToReady();
    PlayAudioEffect();
  } else if (Settings()._manualStart) {
    UpdateCostBubble();
  } else {
    // Neither running nor finished means that the last reward was collected, so the item either
    // leaves or starts its next contract.
    CheckCompletedContractsCount();
  }
}

void DecorationAutoFactoryState::OnContractCreate(const Ref<Contract>& contract) {
  // The contract stays empty and uncounted until the player has paid.
  if (Settings()._manualStart) return UpdateCostBubble();
  StartAfterTheLast(contract);
  TryIncrementContractsCounter();
  Announce(ProductionEventType::Start);
  OpenDecorationWindow();
}

void DecorationAutoFactoryState::OnContractCompleted() {
  ProducerState::OnContractCompleted();
  Hide(_descriptionContractPresenter);
  StopAudioEffect();
}

void DecorationAutoFactoryState::OnVisibilityChanged() {
  UpdateCostBubble();
  SetupReadyContractsView();
}

void DecorationAutoFactoryState::OnClick() {
  // A finished contract is collected first, and an idle manual one goes to payment and returns.
  // What is left asks for the window, which shows nothing unless a contract is running.
  if (const auto contract = GetCompletedContract())
    ClaimReward(contract);
  else if (Settings()._manualStart && IsIdle())
    return TryStartContractCommand().Forget();
  OpenDecorationWindow();
}

Task<> DecorationAutoFactoryState::TryStartContractCommand() {
  // Held until this coroutine ends, so a second tap during the payment finds it taken and does not
  // pay again.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  co_await SpendConsumablesCommand{.Consumables = _contractConfig->CostConsumableInfos,
                                   .SpendReason = Global::Analytics::ChangeResourceReasons::PRODUCTION_STARTED,
                                   .SpendObjectName = _contractConfig->Uid(),
                                   .AxialPosition = Model()->AxialPosition(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  if (IsEntered()) StartContract();
}

void DecorationAutoFactoryState::StartContract() {
  // The reward is renewed before Announce, which sends _attachmentContainer, so that the start
  // event carries the reward of this contract and not of the one before.
  ResetAttachments();
  StartAfterTheLast(Model()->Contracts().at(0));
  TryIncrementContractsCounter();
  Announce(ProductionEventType::Start);
  ShowDropDownAnimation(_contractConfig->CostConsumableInfos);
  PlayAudioEffect();
  UpdateCostBubble();
}

Task<> DecorationAutoFactoryState::OnSpedUp(Ref<Contract> contract) {
  ClaimReward(contract);
  co_return;
}

void DecorationAutoFactoryState::ClaimReward(const Ref<Contract>& contract) {
  // A count and not a flag, because several taps can have animations running at once.
  // OnCollectAnimationEnded takes each one off again.
  ++_collectAnimations;
  _view->TriggerCollected(Bind(this, [this, contract] { return GiveReward(contract); }),
                          Bind(this, &DecorationAutoFactoryState::OnCollectAnimationEnded));
}

// The view may call back late, and once for every tap.
Task<> DecorationAutoFactoryState::GiveReward(Ref<Contract> contract) {
  const auto isDue = [&] { return IsEntered() && contract->IsCompleted(); };
  if (!isDue()) co_return;
  const bool fits = co_await HasRoomFor(CreateStorageRequirement(_attachmentContainer));
  // While room was being sought, the state may have been left or another callback may have
  // released the contract.
  if (!isDue()) co_return;
  if (!fits) co_return ShowStillReady();

  Hide(_readyBubblePresenter);
  Announce(ProductionEventType::Taken);
  ProcessAttachments(_attachmentContainer, Global::Analytics::ChangeResourceReasons::AUTOFACTORY);
  _contractPresenter->ReleaseContract(contract, _contractConfig, _attachmentContainer);
  ShowEffect(Settings()._effectReference, Settings()._effectDelay, Settings()._effectPivotId).Forget();
  // Comes last because it may leave the state or start the next contract, which renews the reward
  // that the lines above still read.
  CheckCompletedContractsCount();
}

void DecorationAutoFactoryState::PlayAudioEffect() const {
  const AudioClipInfo& sound = Settings()._producingAudioClipInfo;
  if (sound.GetAudioClip().IsSet())
    PlayEffectCommand{sound.GetAudioClip(), sound.Loops(), sound.UseMusicVolume()}.Execute().Forget();
}

void DecorationAutoFactoryState::StopAudioEffect() const {
  const AssetReference& clip = Settings()._producingAudioClipInfo.GetAudioClip();
  if (clip.IsSet()) StopEffectCommand{clip}.Execute().Forget();
}

Ref<ContractState> DecorationAutoFactoryState::Counter() const {
  // A stored entry wins over the config, and so an item keeps its first limit. The fallback below
  // is a fresh object outside the model, and only TryIncrementContractsCounter writes its values
  // there.
  for (const auto& stored : Model()->ContractStates())
    if (stored->Id == _contractConfig->Uid()) return stored;
  return New<ContractState>(_contractConfig->Uid(), 0, Settings()._maxCompletedCountContract);
}

void DecorationAutoFactoryState::TryIncrementContractsCounter() {
  const Ref<ContractState> counter = Counter();
  if (counter->MaxCount != 0)
    UpdateContractStatesCommand{Model(), counter->Id, counter->Count + 1, counter->MaxCount}.Execute().Forget();
}

void DecorationAutoFactoryState::CheckCompletedContractsCount() {
  // With a limit of 3 the starts bring the count to 1, 2 and 3, and after the third reward 3 >= 3
  // leaves. With a limit of 0 nothing is counted, and 0 >= 0 leaves after the first.
  if (Counter()->Count >= Counter()->MaxCount) return InvokeExit(DecorationAutoFactoryExitPoint::EndedContracts);
  if (!Settings()._manualStart) return StartContract();
  UpdateCostBubble();
  SetupReadyContractsView();
}

}  // namespace Tidewell
