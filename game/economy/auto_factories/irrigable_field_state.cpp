#include "game/economy/auto_factories/irrigable_field_state.h"

#include "engine/loop/waits.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/bubbles/tools/icon_bubble.h"

namespace Tidewell {

REGISTER_STORED(IrrigableFieldStateConfig);

Ref<IState> IrrigableFieldStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<IrrigableFieldState>(model, item);
}

std::vector<AssetUid> IrrigableFieldStateConfig::GetConfigAssets() const {
  return SetAssets({_collectBubbleReference, _collectClip, ContractConfigReference()});
}

Task<> IrrigableFieldState::OnEnter() {
  WatchContracts();
  CreateProgressBubble([key = ProductNameKey()] { return key; });
  CreateSpendPopup();
  CreateHarvestBubble();
  CreateIrrigateBubble();

  if (IsDry())
    _view->TriggerEmpty();
  else
    GetCompletedContract() ? _view->TriggerReady() : _view->TriggerProduction();
  if (IsDry() && IsFullyVisible()) Show(_irrigateBubblePresenter);
  SetupReadyContractsView();
  if (!IsDry()) ShowTimesToReady();
  co_return;
}

void IrrigableFieldState::CreateSpendPopup() {
  const auto popup = New<SpendConsumablePopupModel>();
  popup->Consumables = {Settings()._consumableInfo};
  popup->HeaderLocalizationKey = Settings()._spendConsumablesHeaderKey;
  popup->BodyLocalizationKey = Settings()._spendConsumablesDescriptionKey;
  popup->ButtonLocalizationKey = Settings()._spendConsumablesButtonKey;
  popup->IsEmptyBody = popup->BodyLocalizationKey.empty();
  popup->ShowCurrentAmount = true;
  popup->DisableBuyMissings = true;
  popup->Behaviour = SpendConsumablePopupModel::ButtonBehaviour::AlwaysShowAndInteract;
  popup->ButtonClick = Bind(this, &IrrigableFieldState::Irrigate);
  popup->LensFrom = Model()->AxialPosition();
  popup->LensClick = Bind(this, [this](const Ref<ItemConsumableConfig>& lacking) {
    return SelectLocationItemCommand{
        .Consumable = lacking, .AxialPosition = Model()->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute();
  });
  _spendConsumablesPopupPresenter = Keep(New<PermanentPresenter>(popup));
}

void IrrigableFieldState::CreateHarvestBubble() {
  if (Settings()._showReadyBubble) return CreateReadyBubble(Bind(this, &IrrigableFieldState::Collect));

  const auto sickle = New<IconBubbleModel>();
  Anchor(*sickle, PivotType::Top);
  sickle->OnClick = Bind(this, &IrrigableFieldState::Collect);
  sickle->ToolType = ToolType::Sickle;
  _collectBubblePresenter = Keep(New<BaseBubblePresenter>(sickle, Settings()._collectBubbleReference));
}

void IrrigableFieldState::CreateIrrigateBubble() {
  const auto bubble = New<WigwamBubbleModel>();
  Anchor(*bubble, PivotType::Top);
  bubble->Consumables = {{Settings()._consumableInfo}};
  bubble->ShowCheckmark = true;
  bubble->OnClick = Bind(this, [this] { Show(_spendConsumablesPopupPresenter); });
  if (Settings()._alwaysShowIrrigateBubble)
    _irrigateBubblePresenter = Keep(New<PermanentPresenter>(bubble));
  else
    _irrigateBubblePresenter = Keep(New<BaseBubblePresenter>(bubble));
}

bool IrrigableFieldState::IsDry() const {
  return Model()->Contracts().empty() || Model()->Contracts().front()->IsEmpty();
}

void IrrigableFieldState::OnVisibilityChanged() {
  if (!_isHarvesting) SetupReadyContractsView();
  if (!Settings()._alwaysShowIrrigateBubble) return;
  IsDry() && IsFullyVisible() ? Show(_irrigateBubblePresenter) : Hide(_irrigateBubblePresenter);
}

void IrrigableFieldState::OnContractEmpty(const Ref<Contract>&) {
  _view->TriggerEmpty();
  Show(_irrigateBubblePresenter);
}

void IrrigableFieldState::OnClick() {
  if (_isHarvesting) return;
  if (!GetCompletedContract())
    Show(IsDry() ? _irrigateBubblePresenter : _progressBubblePresenter);
  else if (_collectBubblePresenter)
    Show(_collectBubblePresenter);
  else
    Collect();
}

void IrrigableFieldState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  if (Settings()._showReadyBubble || tool->GetToolType() != ToolType::Sickle) return;
  tool->IgnoreUiMessages = true;
  Collect();
}

Task<> IrrigableFieldState::Irrigate() {
  Hide(_spendConsumablesPopupPresenter);
  if (_paying.IsBusy() || !IsDry()) co_return;
  if (!Settings()._consumableInfo.ItemConsumableConfig)
    co_return Log::Error("Can't find consumable info consumableInfo");

  const auto paying = _paying.TryHold();
  co_await PayForWater();
  if (!IsEntered()) co_return;
  if (Model()->Contracts().empty()) _contractPresenter->CreateEmptyContract();
  StartAfterTheLast(Model()->Contracts().at(0));
  Hide(_irrigateBubblePresenter);
}

Task<> IrrigableFieldState::PayForWater() {
  namespace Reasons = Global::Analytics::ChangeResourceReasons;
  const ConsumableInfo& cost = Settings()._consumableInfo;
  if (Settings()._useSpendToolPopup)
    co_await SpendToolCommand{cost.ItemConsumableConfig, Reasons::SPEEDUP, Model()->Uid(), 1, WhileEntered()}.Execute();
  else
    co_await SpendConsumablesCommand{.Consumables = {cost},
                                     .SpendReason = Reasons::RESOURCES,
                                     .SpendObjectName = Model()->Uid(),
                                     .StillWanted = WhileEntered()}
        .Execute();
}

void IrrigableFieldState::Collect() {
  Hide(_collectBubblePresenter);
  const Ref<Contract> contract = GetCompletedContract();
  if (!contract || std::exchange(_isHarvesting, true)) return;

  Hide(_readyBubblePresenter);
  UpdateLocationItemResourceCommand{Parent(), static_cast<uint32_t>(Settings()._consumableInfo.Count)}
      .Execute()
      .Forget();
  _view->TriggerCollected(Bind(this, [this, contract] {
    _isHarvesting = false;
    if (IsEntered()) _contractPresenter->ReleaseContract(contract, _contractConfig, nullptr);
  }));
  Announce(ProductionEventType::Taken);
  ProcessAttachments(_contractConfig->GetAttachmentContainer(), Global::Analytics::ChangeResourceReasons::AUTOFACTORY);
  PlaySound(Settings()._collectClip);
}

Task<> IrrigableFieldState::OnSpedUp(Ref<Contract>) {
  if (Settings()._showReadyBubble) {
    Collect();
    co_await Delay(150ms, Session::Token());
  }
  if (IsEntered())
    SelectNextSpeedUpLocationItemCommand<IrrigableFieldState>{_contractConfig->Uid(), Parent()}.Execute().Forget();
}

}  // namespace Tidewell
