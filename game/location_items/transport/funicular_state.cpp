/*
 * Runs the cabin's endless rhythm while the state is entered: a timer waits out the rest, the view
 * plays the trip, and a finished trip starts the next timer. The bubble lives beside this loop,
 * created on enter and disposed of on exit.
 */
#include "game/location_items/transport/funicular_state.h"

#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(BaseFunicularStateConfig);
REGISTER_CHECKED_STORED(FunicularStateConfig);
REGISTER_CHECKED_STORED(FunicularStationStateConfig);

Ref<IState> FunicularStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FunicularState>(model, item);
}

Ref<IState> FunicularStationStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FunicularStationState>(model, item);
}

Task<> BaseFunicularState::OnEnter() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &BaseFunicularState::OnClick);
  InitializeUi();
  // The cabin rests first. With an OutTime of 10 and an InOutStateDuration of 5, it leaves after
  // 10 seconds, is back at 15 and leaves again at 25.
  InitializeTrigger(Config().OutTime());
  return {};
}

void BaseFunicularState::OnExit() {
  ReleaseTrigger();
  ReleaseUi();
}

void BaseFunicularState::InitializeUi() {
  const auto model = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top);
  model->OnClick = Bind(this, &BaseFunicularState::OnBubbleClick);
  _bubble = New<SimpleUiElementPresenter<ClickableBubbleModel>>(model, Config().BubbleReference());
  _bubble->ShowTarget();
}

void BaseFunicularState::ReleaseUi() { DisposeAll(_bubble); }

// Once hidden, the bubble stays so while the state lives.
void BaseFunicularState::OnBubbleClick() { HideAll(_bubble); }

void FunicularStationState::OnBubbleClick() {
  BaseFunicularState::OnBubbleClick();
  LoadTownCommand{}.Execute().Forget();
}

void BaseFunicularState::OnClick() { PlaySound(Config().ClickClip()); }

void BaseFunicularState::InitializeTrigger(float seconds) {
  // Dropping the previous timer first keeps a single one running, even if a trip from an earlier
  // entry ends after the state was entered again.
  ReleaseTrigger();
  // Started by hand below, so that the subscription is in place before the timer can complete.
  _timer = Timer::Create(ITimeService::Now() + FromSeconds(seconds), AutoStart::No);
  _timerCompleted = _timer->CompletedEvent.Subscribe(this, &BaseFunicularState::OnTimerCompleted);
  _timer->Start();
}

void BaseFunicularState::OnTimerCompleted() {
  ReleaseTrigger();
  if (Alive(_view)) StartOutTrigger().Forget();
}

Task<> BaseFunicularState::StartOutTrigger() {
  // The state may be left during the trip, so it is asked again afterwards; a trip cut short ends
  // the rhythm too.
  if (co_await _view->Trigger(Config().InOutStateDuration()) && IsEntered()) InitializeTrigger(Config().OutTime());
}

void BaseFunicularState::ReleaseTrigger() {
  // The subscription goes first, so releasing the timer cannot call OnTimerCompleted.
  _timerCompleted = {};
  if (_timer) std::exchange(_timer, nullptr)->Release();
}

std::vector<std::string> BaseFunicularStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_bubbleReference.IsSet()) problems.push_back("_bubbleReference is not set");
  if (!_clickClip.IsSet()) problems.push_back("_clickClip is not set");
  return problems;
}

}  // namespace Tidewell
