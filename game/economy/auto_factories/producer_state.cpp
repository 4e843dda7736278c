#include "game/economy/auto_factories/producer_state.h"

#include <algorithm>

#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/factories/ready/auto_factory_ready_bubble.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"

namespace Tidewell {

REGISTER_STORED(ProducerStateConfig);

Task<> ProducerState::OnPrepare() {
  co_await BaseState::OnPrepare();
  _contractConfig = co_await Load<ContractConfig>(Config().ContractConfigReference());
}

void ProducerState::OnExit() {
  for (const auto& presenter : std::exchange(_presenters, {})) presenter->Dispose();
  if (const auto presenter = std::exchange(_contractPresenter, nullptr)) presenter->Dispose();
}

void ProducerState::WatchContracts() {
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  IContractPresenter& contracts = *_contractPresenter;
  CompositeDisposable += contracts.ContractCreateEvent.Subscribe(this, &ProducerState::OnContractCreate);
  CompositeDisposable += contracts.ContractProcessingEvent.Subscribe(this, &ProducerState::OnContractProcessing);
  CompositeDisposable += contracts.ContractCompletedEvent.Subscribe(this, &ProducerState::OnContractCompleted);
  CompositeDisposable += contracts.AllContractsCompletedEvent.Subscribe(this, &ProducerState::OnAllContractsCompleted);
  CompositeDisposable += contracts.ContractEmptyEvent.Subscribe(this, &ProducerState::OnContractEmpty);

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &ProducerState::OnClick);
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(this, [this](const auto& update) {
    if (IsEntered() && std::ranges::count(update.Items, Parent()) > 0) OnVisibilityChanged();
  });
}

void ProducerState::OnContractProcessing(const Ref<Contract>& contract) {
  SetupReadyContractsView();
  _view->TriggerProduction();
  _view->SetupTimeToReady(*contract, _contractConfig->Duration(), contract->Timestamp());
}

// The progress bubble goes also when other contracts run on: it shows the time and the price of this one.
void ProducerState::OnContractCompleted() {
  Announce(ProductionEventType::Finished);
  SetupReadyContractsView();
  Hide(_progressBubblePresenter);
}

void ProducerState::OnAllContractsCompleted() { _view->TriggerReady(); }

void ProducerState::StartAfterTheLast(const Ref<Contract>& contract) {
  DateTime start = _contractPresenter->GetTimeService()->CurrentTime();
  for (const auto& other : Model()->Contracts()) start = std::max(start, other->Timestamp());
  _contractPresenter->StartContract(contract, _contractConfig, start + _contractConfig->Duration());
}

Ref<Contract> ProducerState::GetCompletedContract() const {
  return _contractPresenter->GetFirstOrDefaultContract([](const Ref<Contract>& each) { return each->IsCompleted(); });
}

bool ProducerState::HasRunningContract() const { return IsEntered() && GetContractTimer(); }

void ProducerState::SetupReadyContractsView() {
  const auto ready = std::ranges::count_if(
      Model()->Contracts(), [](const Ref<Contract>& contract) { return contract->Complete && !contract->Id.empty(); });
  _view->SetupReadyContracts(static_cast<int>(ready));
  ready > 0 && IsFullyVisible() ? Show(_readyBubblePresenter) : Hide(_readyBubblePresenter);
}

void ProducerState::ShowTimesToReady() {
  for (const auto& contract : Model()->Contracts())
    _view->SetupTimeToReady(*contract, _contractConfig->Duration(), contract->Timestamp());
}

void ProducerState::ShowStillReady() {
  _view->TriggerReady();
  SetupReadyContractsView();
}

void ProducerState::SendProductionEvent(ProductionEventType type, const Ref<AttachmentContainer>& reward) const {
  Message::Contract::ProductionEvent::Publish(type, Model(), _contractConfig, reward);
}

Task<> ProducerState::ShowEffect(AssetReference effect, float delay, std::string pivotId) {
  if (!Alive(_view) || !effect.IsSet()) co_return;
  const Vector3 position = _view->GetPivot(PivotType::Top, pivotId)->WorldPosition();
  const Vector3 scale = _view->Owner()->LocalScale();
  if (delay > 0) co_await Delay(FromSeconds(delay), Session::Token());
  co_await CreateEffect(effect, position, scale);
}

void ProducerState::Anchor(BaseUiElementModel& model, PivotType pivot, std::string pivotId) {
  model.GetPivot = Bind(this, [this, pivot, pivotId] { return _view->GetPivot(pivot, pivotId); });
  model.RootLocationItemUid = Model()->Uid();
}

Ref<IUiElementPresenter> ProducerState::Keep(Ref<IUiElementPresenter> presenter) {
  return _presenters.emplace_back(std::move(presenter));
}

void ProducerState::Show(const Ref<IUiElementPresenter>& presenter) {
  if (presenter) presenter->ShowTarget();
}

void ProducerState::Hide(const Ref<IUiElementPresenter>& presenter) {
  if (presenter) presenter->HideTarget();
}

void ProducerState::CreateProgressBubble(std::function<std::string()> titleKey, bool hasSpeedUp) {
  const auto model = New<SpeedUpTimeBubbleModel>();
  Anchor(*model, PivotType::Bottom);
  model->GetTitleLocalizationKey = std::move(titleKey);
  model->Timer = Bind(this, &ProducerState::GetContractTimer);
  model->TimeToFinish =
      Bind(this, [this] { return HasRunningContract() ? GetContractTimer()->TimeLeft() : TimeSpan(); });
  model->TotalTime = [duration = _contractConfig->Duration()] { return duration; };
  if (hasSpeedUp) OfferSpeedUp(*model);
  _progressBubblePresenter = Keep(New<BaseBubblePresenter>(model));
}

void ProducerState::CreateReadyBubble(Action onClick, Ref<Sprite> overrideSprite) {
  const auto model = New<AutoFactoryReadyBubbleModel>();
  Anchor(*model, PivotType::Top);
  model->OnClick = std::move(onClick);
  model->Config = _contractConfig;
  model->OverrideSprite = std::move(overrideSprite);
  _readyBubblePresenter = Keep(New<PermanentPresenter>(model));
}

std::string ProducerState::ProductNameKey() const {
  return Global::Localization::Masks::GetKey(Global::Localization::Masks::CONSUMABLE_NAME, _contractConfig->Uid());
}

}  // namespace Tidewell
