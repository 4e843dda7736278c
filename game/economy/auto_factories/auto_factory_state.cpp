/*
 * Runs a building whose slots all hold the same contract and produce in turn until the player
 * collects. OnEnter restores the view or fills the slots, and OnContractCreate queues each new
 * contract behind the last. Taps, the sickle and the collect bubble lead to CollectContract, and
 * ClaimReward then plays the view's animation. The view's callback runs GiveReward, which pays the
 * reward and releases the slot, and OnContractEmpty queues an emptied slot again.
 */
#include "game/economy/auto_factories/auto_factory_state.h"

#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/economy/tools/tool.h"
#include "game/economy/tools/tools_bubble_presenter.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/tools/icon_bubble.h"

namespace Tidewell {

// The item of an auto factory (the well, the salt pan): an ordinary item, under the name its content gives it.
class AutoFactoryLocationItemConfig final : public LocationItemConfig {
  STORED(AutoFactoryLocationItemConfig, LocationItemConfig);
};

REGISTER_CHECKED_STORED(AutoFactoryLocationItemConfig);
REGISTER_CHECKED_STORED(AutoFactoryStateConfig);

Ref<IState> AutoFactoryStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AutoFactoryState>(model, item);
}

std::vector<std::string> AutoFactoryStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!ContractConfigReference().IsSet()) problems.emplace_back("_contractConfigReference: the contract is required");
  // With 0 the loop in TryCreateContracts would create no contract, and the building would have
  // nothing to produce.
  if (_maxSlotsCount <= 0) problems.emplace_back("_maxSlotsCount: must be above 0");
  return problems;
}

std::vector<AssetUid> AutoFactoryStateConfig::GetConfigAssets() const {
  return SetAssets({_clickClip, ContractConfigReference(), _overrideBubbleIcon, _collectBubbleViewReference});
}

Task<> AutoFactoryState::OnPrepare() {
  co_await ProducerState::OnPrepare();
  // Loaded ahead of entry because CreateBubbles hands the icon to the ready bubble without waiting
  // for it.
  if (Settings()._showReadyBubble) _bubbleIcon = co_await TryLoad<Sprite>(Settings()._overrideBubbleIcon);
}

Task<> AutoFactoryState::OnEnter() {
  // Watching comes before creating, so that the contracts made in TryCreateContracts are seen as
  // well.
  WatchContracts();
  CreateBubbles();
  TryCreateContracts();
  GetCompletedContract() ? _view->TriggerReady() : _view->TriggerProduction();
  SetupReadyContractsView();
  ShowTimesToReady();
  co_return;
}

void AutoFactoryState::CreateBubbles() {
  const std::string& title = Settings()._overrideProgressBubbleLocalizationKey;
  CreateProgressBubble([key = title.empty() ? ProductNameKey() : title] { return key; });
  if (Settings()._showReadyBubble) CreateReadyBubble(Bind(this, &AutoFactoryState::OnClick), _bubbleIcon);
  // Without the reference _collectBubblePresenter stays null, which OnClick takes as the sign to
  // collect at once.
  if (!Settings()._collectBubbleViewReference.IsSet()) return;

  const auto sickle = New<IconBubbleModel>();
  Anchor(*sickle, PivotType::Top);
  sickle->OnClick = Bind(this, &AutoFactoryState::CollectContract);
  sickle->ToolType = ToolType::Sickle;
  sickle->TooltipText = Global::Localization::Keys::ACTION_SICKLE_TOOLTIP;
  _collectBubblePresenter = Keep(New<ToolsBubblePresenter>(sickle, Settings()._collectBubbleViewReference));
}

void AutoFactoryState::TryCreateContracts() {
  // An item that already has contracts keeps them, so a changed _maxSlotsCount reaches only items
  // that have none yet.
  if (!Model()->Contracts().empty()) return;
  for (int slot = 0; slot < Settings()._maxSlotsCount; ++slot) _contractPresenter->CreateEmptyContract();
}

void AutoFactoryState::OnContractCreate(const Ref<Contract>& contract) {
  StartAfterTheLast(contract);
  Announce(ProductionEventType::Start);
  // Applies to newly created slots only: three of them give three rewards ready at the outset. A
  // slot queued again by OnContractEmpty has to run its time.
  if (Settings()._startContractsCompleted) _contractPresenter->CompleteContract(contract);
}

void AutoFactoryState::OnClick() {
  const Ref<Contract> completed = GetCompletedContract();
  if (completed && !_collectBubblePresenter) return CollectContract();

  // The two bubbles exclude each other. With a completed contract the collect bubble takes the
  // place of the progress bubble, otherwise the reverse.
  Hide(completed ? _progressBubblePresenter : _collectBubblePresenter);
  Show(completed ? _collectBubblePresenter : _progressBubblePresenter);
  PlaySound(Settings()._clickClip);
}

void AutoFactoryState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  // _ignoreTools shuts out the tool alone. Taps still collect, since OnClick does not ask for it.
  if (Settings()._ignoreTools || tool->GetToolType() != ToolType::Sickle) return;
  CollectContract();
  Message::LocationItem::ToolApplied::Publish();
}

void AutoFactoryState::CollectContract() {
  Hide(_progressBubblePresenter);
  Hide(_collectBubblePresenter);
  if (const auto contract = GetCompletedContract()) ClaimReward(contract);
}

void AutoFactoryState::ClaimReward(const Ref<Contract>& contract) {
  _view->TriggerCollected(Bind(this, [this, contract] { return GiveReward(contract); }));
  PlaySound(Settings()._clickClip);
}

// The view may call back late, and once for every tap.
Task<> AutoFactoryState::GiveReward(Ref<Contract> contract) {
  // Tested before and after the wait for storage room, because meanwhile the state may be left or
  // another callback may release the contract. After two taps on one contract, the callback that
  // comes second finds it no longer completed and pays nothing.
  const auto isDue = [&] { return IsEntered() && contract->IsCompleted(); };
  if (!isDue()) co_return;
  const Ref<AttachmentContainer> reward = _contractConfig->GetAttachmentContainer();
  const bool fits = co_await HasRoomFor(CreateStorageRequirement(reward));
  if (!isDue()) co_return;
  // The contract stays completed, so the player can collect it again after making room.
  if (!fits) co_return ShowStillReady();

  Announce(ProductionEventType::Taken);
  ProcessAttachments(reward, Global::Analytics::ChangeResourceReasons::AUTOFACTORY);
  // Nothing is awaited between the second test and this release, so no other callback can pay the
  // same contract in between.
  _contractPresenter->ReleaseContract(contract, _contractConfig, nullptr);
  ShowEffect(Settings()._effectReference, Settings()._effectDelay, Settings()._effectPivotId).Forget();
}

Task<> AutoFactoryState::OnSpedUp(Ref<Contract> contract) {
  constexpr TimeSpan ProgressBubbleCooldown = 150ms;
  if (Settings()._showReadyBubble) {
    // This only starts the collect animation, and the reward follows from its callback. The
    // progress bubble comes 150 ms later, provided that a contract is running by then.
    ClaimReward(contract);
    co_await Delay(ProgressBubbleCooldown, Session::Token());
    if (HasRunningContract()) Show(_progressBubblePresenter);
  }
  // The delay above is tied to the session and can outlast this state, so entry is tested before
  // the selection moves on.
  if (Settings()._selectNext && IsEntered())
    SelectNextSpeedUpLocationItemCommand<AutoFactoryState>{_contractConfig->Uid(), Parent(),
                                                           Settings()._selectNextItemContractIds}
        .Execute()
        .Forget();
}

}  // namespace Tidewell
