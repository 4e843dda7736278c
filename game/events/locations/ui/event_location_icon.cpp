/*
 * Draws the icon of a running event: its picture, a countdown and a badge for arriving rewards.
 * The model takes its uid and type once, when it is made. The element rebuilds its timer when the
 * model is updated or the module completes, and redraws the text on ticks and language changes.
 * Rewards follow a path of their own, from the message to the badge and its delayed hide.
 */
#include "game/events/locations/ui/event_location_icon.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/i_location_module.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/anchors/anchor_targets.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

constexpr char EVENT_OVER_KEY[] = "event_location.icon.over";

}  // namespace

// The uid and kind come from the location's config, or from the module's record while the config is not loaded.
EventLocationIconModel::EventLocationIconModel(Ref<IEventLocationModule> locationModule, DateTime endTime,
                                               DateTime startTime, Ref<Sprite> icon)
    : LocationModule(std::move(locationModule)), EndTime(endTime), StartTime(startTime), Icon(std::move(icon)) {
  // Without a module the uid stays empty and the type stays Town.
  if (!LocationModule) return;
  if (const auto config = LocationModule->GetLocationConfig()) {
    LocationUid = config->Uid();
    LocationType = config->GetLocationType();
  } else if (const auto& data = LocationModule->Data()) {
    LocationUid = data->Uid;
    LocationType = data->LocationType;
  }
}

Task<> EventLocationUiElement::OnCreateElement() {
  if (_iconButton) EngineEvents() += _iconButton->OnClick.Subscribe(this, &EventLocationUiElement::OnClick);
  if (Model() && Model()->LocationModule)
    _moduleCompleted =
        Model()->LocationModule->OnCompleteEvent().Subscribe(this, &EventLocationUiElement::OnModuleCompleted);
  _disposables += Message::Effect::Consumable::End::Subscribe(this, &EventLocationUiElement::OnRewardArrived);
  // A model update starts the timer too; StartTimer drops the earlier one, so either order leaves
  // a single timer.
  StartTimer();
  return BaseUiElement::OnCreateElement();
}

void EventLocationUiElement::OnModelUpdated() {
  if (!Model()) return;
  if (_temporaryElementImage) _temporaryElementImage->SetSprite(Model()->Icon);
  StartTimer();
  UpdateTime();
  // Model updates can repeat, so an existing subscription is kept and not doubled.
  if (!_languageChanged)
    if (const auto localization = Session::Service::TryGet<ILocalizationService>())
      _languageChanged = localization->LanguageChangedEvent().Subscribe(this, &EventLocationUiElement::UpdateTime);
}

// Counts down to the real end: a completed individual run stays open through the schedule's end phase.
void EventLocationUiElement::StartTimer() {
  ReleaseTimer();
  if (!Model() || !Model()->LocationModule) return;
  // The end is asked of the module afresh at each start, because completing the module can move
  // it; the model's EndTime is not consulted.
  _timer = Timer::Create(EventLocationsExtensions::GetEndTime(Model()->LocationModule), AutoStart::No);
  // Subscribed before Start, so that a tick sent at once is heard.
  _timerTicks = _timer->TickEvent.Subscribe(this, &EventLocationUiElement::UpdateTime);
  _timer->Start();
}

void EventLocationUiElement::ReleaseTimer() {
  _timerTicks = {};
  if (_timer) _timer->Release();
  _timer = nullptr;
}

// Once its time is up the island waits for its close, or for its next run: the icon says so rather than "00:00".
void EventLocationUiElement::UpdateTime() {
  if (!_timerText || !_timer) return;
  const TimeSpan left = _timer->TimeLeft();
  // The cast drops fractions: 0.9 s counts as 0 and shows the over text, as does a negative rest,
  // while 1.0 s still shows a time.
  _timerText->SetText(std::chrono::duration_cast<std::chrono::seconds>(left).count() < 1
                          ? LocalizationUtility::Localize(EVENT_OVER_KEY)
                          : LocalizationUtility::Durations().ToTimeStringLocalized(left));
  // Done after the text is set, since the pill is fitted to it.
  _timerPill.Fit(_timerText, GetRect());
}

void EventLocationUiElement::OnModuleCompleted(Ref<ILocationModule>) {
  StartTimer();
  UpdateTime();
}

void EventLocationUiElement::OnClick() {
  if (!Model()) return;
  // Sent before the load is tried, and whether or not the load then starts.
  Message::Location::Event::IconClicked::Publish(Model()->LocationUid);
  TryLoadLocationCommand{.LocationUid = Model()->LocationUid, .FromGameObject = _notificationPivot}.Execute().Forget();
}

void EventLocationUiElement::OnRewardArrived(const Message::Effect::Consumable::End& message) {
  if (!_consumableAnchorTarget || !message.Config || _consumableAnchorTarget->ItemConsumableConfig != message.Config)
    return;
  // Rewards of 3 and then 2 show "+3" and then "+5", as long as no wait has ended in between.
  _lastRewardCount += message.Count;
  if (_newRewardObject && !_newRewardObject->IsActiveSelf()) {
    if (_newRewardIcon) _newRewardIcon->SetSprite(message.Config->Icon());
    _newRewardObject->SetActive(true);
  }
  if (_newRewardTextTarget) _newRewardTextTarget->SetText(Format("+{}", _lastRewardCount));
  HideBadgeLater().Forget();
}

// Each reward waits on its own; the first wait to end hides the badge and starts the sum afresh.
Task<> EventLocationUiElement::HideBadgeLater() {
  // With the default of 2 s, rewards at 0 s and 1.5 s are hidden together at 2 s; the second wait
  // ends at 3.5 s and clears what has come since.
  co_await Delay(FromSeconds(_showNewRewardTime), Token());
  // The owner may have been destroyed during the wait.
  if (!Alive(Owner())) co_return;
  if (_newRewardObject) _newRewardObject->SetActive(false);
  _lastRewardCount = 0;
}

Task<> EventLocationUiElement::OnDestroyElement() {
  _moduleCompleted = {};
  ReleaseTimer();
  _disposables.Clear();
  // Left empty, so that a later model update can subscribe again.
  _languageChanged = {};
  return BaseUiElement::OnDestroyElement();
}

REGISTER_STORED(EventLocationUiElement);

}  // namespace Tidewell
