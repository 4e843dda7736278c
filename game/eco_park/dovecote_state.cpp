/*
 * Plays a flight animation again and again on a timer and opens the daily quests popup on a tap.
 * Entering the state fetches the time service, subscribes to the view's clicks, builds the bubble
 * presenters and starts the first wait. When a wait ends, the view is triggered and the next wait
 * begins, so the timer callback keeps the cycle going by itself. Leaving the state releases the
 * timer, the presenters and the click subscription.
 */
#include "game/eco_park/dovecote_state.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/eco_park/eco_park_daily_quests_popup_model.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {
namespace {

constexpr char EcoParkLocationUid[] = "ecopark";
constexpr char EcoParkMapUid[] = "ecopark_main";  // Its one map, which a first visit lays out.

}  // namespace

REGISTER_CHECKED_STORED(DovecoteStateConfig);
REGISTER_STORED(DovecoteView);

namespace {

// A timer shorter than that would start itself again without end.
constexpr float ShortestInterval = 0.1f;

}  // namespace

Ref<IState> DovecoteStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DovecoteState>(model, item);
}

void DovecoteView::OnInitialize() {
  ClickableView::OnInitialize();
  TriggerIdle();
}

// Without an animator the call does nothing.
void DovecoteView::Trigger() const {
  if (_animator) _animator->SetTrigger(_actionState);
}

void DovecoteView::TriggerIdle() const {
  if (_animator) _animator->SetTrigger(_idleState);
}

Task<> DovecoteState::OnEnter() {
  _timeService = Session::Service::Get<ITimeService>();
  _clicks = _view->ClickEvent().Subscribe(this, &DovecoteState::OnClick);

  // The two speech bubbles differ only in text key and view asset, so one lambda builds both.
  const auto speech = [this](const std::string& key, const AssetReference& view) {
    const auto model = NewBubbleModel<SpeechBubbleModel>(_view, PivotType::Top);
    model->DescriptionKey = key;
    return New<BaseBubblePresenter>(model, view);
  };
  _animalsBubblePresenter = speech(Config().AnimalsBubbleDescriptionKey(), Config().AnimalsBubbleReference());
  _cooldownBubblePresenter = speech(Config().CooldownBubbleDescriptionKey(), Config().CooldownBubbleReference());
  const auto daily = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top);
  // A tap on this bubble goes straight to the popup, without the click sound that OnClick plays
  // for a tap on the view.
  daily->OnClick = Bind(this, &DovecoteState::ShowDailyQuests);
  _dailyBubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(daily, Config().DailyBubbleReference());

  // Needs _timeService, which is why the service is fetched first.
  StartTimer(Config().CooldownAnimationTimeOnEnter());
  return {};
}

void DovecoteState::OnExit() {
  ReleaseTimer();
  DisposeAll(_animalsBubblePresenter, _cooldownBubblePresenter, _dailyBubblePresenter);
  _clicks = {};
}

void DovecoteState::StartTimer(float seconds) {
  ReleaseTimer();
  // The end is a point in time, not a length. A configured 8 ends eight seconds from now, while 0
  // or a negative value is raised to 0.1.
  const DateTime end = _timeService->CurrentTime() + FromSeconds(std::max(seconds, ShortestInterval));
  _timer = Timer::Create(end, AutoStart::No);
  _timerCompleted = _timer->CompletedEvent.Subscribe(this, &DovecoteState::OnTimerCompleted);
  // Started only after the subscription is in place, so that a very short wait cannot complete
  // unheard.
  _timer->Start();
}

void DovecoteState::ReleaseTimer() {
  // Unsubscribing comes first, so that nothing raised during the release reaches OnTimerCompleted.
  // With no timer the rest is skipped.
  _timerCompleted = {};
  if (_timer) std::exchange(_timer, nullptr)->Release();
}

void DovecoteState::OnTimerCompleted() {
  ReleaseTimer();
  // A view that is gone ends the cycle here: the old timer is already released and no new one is
  // started.
  if (!Alive(_view)) return;
  _view->Trigger();
  StartTimer(Config().CooldownAnimationTime());
}

void DovecoteState::OnClick() {
  PlaySound(Config().ClickClip());
  ShowDailyQuests();
}

void DovecoteState::ShowDailyQuests() const {
  // The park's only way in.
  const auto popup = New<EcoParkDailyQuestsPopupModel>();
  // The action captures nothing, so it does not depend on this state still being there when the
  // popup's button is pressed.
  popup->ToEcoParkAction = [] {
    SwitchLocationCommand{.LocationUid = EcoParkLocationUid, .LocationMapUid = EcoParkMapUid}.Execute().Forget();
  };
  ShowElementCommand(popup, true, Config().DailyQuestsPopupReference()).Execute().Forget();
}

std::vector<std::string> DovecoteStateConfig::Validate() const {
  std::vector<std::string> problems;
  const std::pair<const char*, const AssetReference*> references[] = {
      {"ClickClip", &_clickClip},
      {"_dailyBubbleReference", &_dailyBubbleReference},
      {"_cooldownBubbleReference", &_cooldownBubbleReference},
      {"_animalsBubbleReference", &_animalsBubbleReference},
      {"_dailyQuestsPopupReference", &_dailyQuestsPopupReference}};
  // Gathers all unset references instead of stopping at the first. The intervals are not checked,
  // since StartTimer raises values that are too small.
  for (const auto& [name, reference] : references)
    if (!reference->IsSet()) problems.push_back(std::string(name) + " is not set");
  if (IsBlank(_cooldownBubbleDescriptionKey)) problems.push_back("_cooldownBubbleDescriptionKey is blank");
  if (IsBlank(_animalsBubbleDescriptionKey)) problems.push_back("_animalsBubbleDescriptionKey is blank");
  return problems;
}

}  // namespace Tidewell
