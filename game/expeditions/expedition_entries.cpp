/*
 * Runs the two kinds of expedition entry, both fed by their models. The permanent entry rebuilds
 * its look in Refresh and picks there the one action its button will take, which a click then
 * carries out. The temporary entry subscribes on creation and reads its state again on timer ticks
 * and when its location starts or completes. Its click works the state out afresh instead of
 * trusting the lock on show, using the same predicates as the text and the lock.
 */
#include "game/expeditions/expedition_entries.h"

#include "base/async/when.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/start_location_ab_test_module.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_STORED(PermanentExpeditionItem);
REGISTER_STORED(TemporaryExpeditionItem);

namespace {

// The module is handed out only when it has a replacement config, so callers may use
// DescriptionReplacementConfig() without a null check once they hold a module.
Ref<IStartLocationAbTestModule> StartLocationTest() {
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  const auto module = abTests ? abTests->TryGetModule<IStartLocationAbTestModule>() : nullptr;
  return module && module->DescriptionReplacementConfig() ? module : nullptr;
}

// Open means not finished yet. A location without a model counts as open too, so a required
// location that has no stored state still holds back the entry that needs it.
bool IsOpen(const Ref<ILocationModel>& model) {
  if (!model) return true;
  const LocationState state = model->GetLocationState();
  return state == LocationState::Idle || state == LocationState::Started;
}

}  // namespace

// The permanent entry.

void PermanentExpeditionItem::Refresh() {
  const auto model = Model();
  if (!model || !model->LocationDescriptionConfig) return;
  const auto& description = model->LocationDescriptionConfig;
  const auto abTest = StartLocationTest();

  if (const auto rect = Owner()->GetComponent<RectTransform>()) rect->SetAnchoredPosition(description->MapPosition());
  if (_locationName) _locationName->SetLocalizationKey(description->NameLocalizationKey());
  if (_markTarget)
    _markTarget->AddMark((abTest ? abTest->DescriptionReplacementConfig()->LocationUid() : description->LocationUid()) +
                         ".button");
  if (_locationIcon) {
    _locationIcon->SetSprite(description->LocationsMapFirstIcon());
    _locationIcon->SetNativeSize();
    if (const auto rect = _locationIcon->Owner()->GetComponent<RectTransform>())
      rect->SetAnchoredPosition(description->LocationsMapFirstIconPosition());
  }
  if (_backgroundIcon && description->LocationsMapSecondIcon()) {
    _backgroundIcon->SetSprite(description->LocationsMapSecondIcon());
    _backgroundIcon->SetNativeSize();
  }

  // The old click and tweens go before the state is chosen. The branches below subscribe again,
  // and only an open entry that is not done starts its tweens.
  _click = {};
  StopFrameAnimation();
  const auto show = [](const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
  };
  // The action is kept even without a button; a click reads it from the field, so it is set before
  // the subscription.
  const auto onClick = [this](ClickAction action) {
    _clickAction = action;
    if (_switchLocationButton)
      _click = _switchLocationButton->OnClick().Subscribe(this, &PermanentExpeditionItem::OnEntryClick);
  };
  // A location locked for the build stays locked whatever progress is stored for it.
  if (description->LockedForBuild()) {
    show(_lockedIcon, true);
    show(_doneMarker, false);
    SetGrayscaleMaterial();
    onClick(ClickAction::ComingLater);
  } else {
    const auto stored = model->GetLocationModel ? model->GetLocationModel(description->LocationUid()) : nullptr;
    // Either the stored state or the model's visual flag is enough, so an entry can show as done
    // before its location is stored as closed.
    const bool complete = (stored && stored->GetLocationState() == LocationState::Closed) || model->IsVisuallyComplete;
    std::string required = description->RequiredLocationUid();
    // Under the test the replacement stands in for the default location, so an entry that requires
    // the default one is judged by the replacement's progress.
    if (abTest && required == abTest->DefaultLocationUid())
      required = abTest->DescriptionReplacementConfig()->LocationUid();
    // Stays false when nothing is required. If B requires A, a Started A gives true and holds B
    // back, while a Closed A gives false and B opens.
    const bool requiredOpen =
        !required.empty() && IsOpen(model->GetLocationModel ? model->GetLocationModel(required) : nullptr);

    if (!required.empty() && !complete && requiredOpen) {
      show(_lockedIcon, true);
      show(_doneMarker, false);
      SetGrayscaleMaterial();
      // The lock here is only a look: a tap still goes to OnSwitchLocation, and the handler
      // decides what follows.
      onClick(ClickAction::Switch);
    } else {
      // A later location that is done counts its open predecessor as done as well.
      if (!required.empty() && requiredOpen && complete && model->CompleteExpeditionVisually)
        model->CompleteExpeditionVisually(required);
      show(_lockedIcon, false);
      SetDefaultMaterial();
      show(_doneMarker, complete);
      if (complete) {
        onClick(ClickAction::Done);
      } else {
        StartFrameAnimation();
        onClick(ClickAction::Switch);
      }
    }
  }

  if (model->GetTimeToComplete && _timerText) {
    _timerText->Owner()->SetActive(true);
    // The tag gets the function itself, not a finished text.
    _timerText->AddContextTag(LocalizationTag("time", model->GetTimeToComplete));
    _timerText->RefreshLocalization();
  }
}

void PermanentExpeditionItem::OnEntryClick() {
  switch (_clickAction) {
    case ClickAction::Switch:
      return SwitchLocation();
    case ClickAction::Done:
      return ShowFlyingText(_completedLocalizationKey);
    case ClickAction::ComingLater:
      return ShowFlyingText(_willAvailableSoonLocalizationKey);
  }
}

void PermanentExpeditionItem::StartFrameAnimation() {
  // A refresh replaces the tweens; it never adds a second set.
  StopFrameAnimation();
  // The speed is in degrees a second and its sign gives the direction. At -60 one turn of -360
  // degrees takes 360 / 60 = 6 seconds, and it repeats without end. A speed of zero is left out,
  // as it would divide by zero.
  if (_frameBackground && _frameRotationSpeed != 0) {
    const float turn = _frameRotationSpeed < 0 ? -360.0f : 360.0f;
    _frameTweens.push_back(Tweens::Rotate(_frameBackground, {0, 0, turn}, 360.0f / std::abs(_frameRotationSpeed))
                               ->SetEase(Easing::Linear)
                               ->SetLoops(-1, LoopType::Restart));
  }
  // Yoyo runs each second loop backwards, so a duration of 1 gives a full pulse of two seconds.
  if (_locationIcon && _itemAnimationDuration > 0)
    _frameTweens.push_back(Tweens::Scale(_locationIcon->Owner(), Vector3{_itemAnimationScale, _itemAnimationScale, 1},
                                         _itemAnimationDuration)
                               ->SetEase(Easing::InOutSine)
                               ->SetLoops(-1, LoopType::Yoyo));
}

// The tweens loop without end, so they must be killed and not merely forgotten: dropping the
// references first would leave nothing to stop them by.
void PermanentExpeditionItem::StopFrameAnimation() {
  for (const auto& tween : _frameTweens) Tweens::Kill(tween);
  _frameTweens.clear();
}

void PermanentExpeditionItem::SwitchLocation() {
  const auto model = Model();
  // The entry's rectangle goes along with the uid, and is null when the owner has none.
  if (model && model->OnSwitchLocation && model->LocationDescriptionConfig)
    model->OnSwitchLocation(model->LocationDescriptionConfig->LocationUid(), Owner()->GetComponent<RectTransform>());
}

void PermanentExpeditionItem::ShowFlyingText(const std::string& localizationKey) const {
  if (!Owner()->GetComponent<RectTransform>()) return;
  // From the entry's middle: it rises over the entry, and stays clear of the popup's title above the map.
  ShowUiFlyingTextCommand(localizationKey, Owner()->Position()).Execute().Forget();
}

// The temporary entry.

Task<> TemporaryExpeditionItem::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto model = Model();
  // Without a location module the entry stays as it was made: no timer, no subscriptions and no
  // hop.
  if (!model || !model->LocationModule) co_return;
  const auto& data = model->LocationModule->Data();
  if (data && data->LocationDescriptionConfig) {
    if (_locationIcon) _locationIcon->SetSprite(data->LocationDescriptionConfig->LocationsMapFirstIcon());
    if (_locationName) _locationName->SetLocalizationKey(data->LocationDescriptionConfig->NameLocalizationKey());
  }
  // The timer comes first, because the first UpdateTime below already refreshes a text that may
  // ask for the time left.
  StartTimer();
  if (_timerText) {
    _timerText->SetText("");
    // The tag is bound to a method, and it is added before UpdateText picks the key, so the first
    // text on show can already fill in its time.
    _timerText->AddContextTag(LocalizationTag("time", Bind(this, &TemporaryExpeditionItem::GetTileLeftText)));
  }
  UpdateText();
  UpdateTime();
  if (_switchLocationButton)
    _subscriptions += _switchLocationButton->OnClick().Subscribe(this, &TemporaryExpeditionItem::OnClick);
  _subscriptions += model->LocationModule->OnStartEvent().Subscribe(this, &TemporaryExpeditionItem::OnStartLocation);
  _subscriptions +=
      model->LocationModule->OnCompleteEvent().Subscribe(this, &TemporaryExpeditionItem::OnCompleteLocation);

  HopAfterDelay().Forget();
}

// After a moment of the game's own time, in which the hop plays too.
Task<> TemporaryExpeditionItem::HopAfterDelay() {
  // Holds the item across the wait. The scene object may still be destroyed meanwhile, which is
  // why the owner is checked before the hop, apart from the cancellation.
  const Ref<TemporaryExpeditionItem> self(this);
  if (co_await WasCancelled(Delay(Milliseconds(_effectStartDelay), Token()))) co_return;
  if (Alive(self->Owner())) self->PlayJump();
}

Task<> TemporaryExpeditionItem::OnDestroyElement() {
  // The subscriptions go first, so that no tick or location event reaches an entry that is being
  // taken down. Then the hop is stopped, before the timer is released.
  _subscriptions.Clear();
  Tweens::Kill(Owner());
  if (_timer) _timer->Release();
  _timer = nullptr;
  return BaseUiElement::OnDestroyElement();
}

// Four yoyo loops make two hops: up, down, up, down. With the default duration of 0.5 they take 2
// seconds, and the entry ends at the height it started from.
void TemporaryExpeditionItem::PlayJump() {
  const Vector3 at = Owner()->LocalPosition();
  Tweens::LocalMoveY(Owner(), at.Y + _effectJumpHeight, _effectDuration)
      ->SetEase(Easing::OutQuad)
      ->SetLoops(4, LoopType::Yoyo);
}

void TemporaryExpeditionItem::StartTimer() {
  if (_timer) _timer->Release();
  const auto model = Model();
  // Without a closing time from the model the timer gets the earliest date as its end.
  _timer = Timer::Create(model && model->GetTimeToClose ? model->GetTimeToClose() : DateTime::Min());
  _subscriptions += _timer->TickEvent.Subscribe(this, &TemporaryExpeditionItem::UpdateTime);
}

// Runs on each tick. The key is chosen before the refresh, so that the time is filled into the
// text for the current state; the lock follows because the window may have opened or ended since
// the last tick.
void TemporaryExpeditionItem::UpdateTime() {
  UpdateText();
  if (_timerText) _timerText->RefreshLocalization();
  UpdateLock();
}

bool TemporaryExpeditionItem::IsStarted() const {
  const auto model = Model();
  return model && model->LocationModule && model->LocationModule->IsStarted();
}

// The start belongs to the window and the end does not: with a window from 10:00 to 12:00, 10:00
// is inside and 12:00 is outside. The model's time service is preferred over the general clock.
// Without location data the answer is false.
bool TemporaryExpeditionItem::InWindow() const {
  const auto model = Model();
  const auto data = model && model->LocationModule ? model->LocationModule->Data() : nullptr;
  if (!data) return false;
  const DateTime now = model->TimeService ? model->TimeService->CurrentTime() : ITimeService::Now();
  return now >= data->StartTime && now < data->EndTime;
}

// Only events of the Individual kind can be completed in this sense; for the others the answer is
// false whatever is stored. It reads the stored EventState, not the location state that the
// permanent entry goes by.
bool TemporaryExpeditionItem::IsCompletedIndividual() const {
  const auto model = Model();
  const auto data = model && model->LocationModule ? model->LocationModule->Data() : nullptr;
  if (!data || data->HandlerType != EventHandlerType::Individual || !model->GetLocationModel) return false;
  const auto stored = model->GetLocationModel(data->Uid);
  return stored && stored->EventState() == LocationState::Completed;
}

int TemporaryExpeditionItem::PlayerLevel() const { return CurrentUserLevel(); }

void TemporaryExpeditionItem::UpdateText() {
  if (!_timerText) return;
  // Completion is asked first, so a player who has finished sees the closing text even while the
  // event is still started or inside its window.
  if (IsCompletedIndividual())
    _timerText->SetLocalizationKey(_timeLocalizationCloseKey);
  else if (IsStarted() || InWindow())
    _timerText->SetLocalizationKey(_timerLocalizationKey);
  else
    _timerText->SetLocalizationKey(_timerLocalizationCommingSoonKey);
}

// Tests the same three conditions as UpdateText, so the tag and the key agree: the coming-soon tag
// when none holds, otherwise the time left. Change the two together. Without a timer the time is
// an empty string.
std::string TemporaryExpeditionItem::GetTileLeftText() const {
  if (!IsCompletedIndividual() && !IsStarted() && !InWindow()) return _timerLocalizationCommingSoonTag;
  return _timer ? LocalizationUtility::Durations().ToTimeStringLocalized(_timer->TimeLeft()) : std::string();
}

void TemporaryExpeditionItem::UpdateLock() {
  const auto model = Model();
  const auto data = model && model->LocationModule ? model->LocationModule->Data() : nullptr;
  const int minStartLevel =
      data && data->LocationDescriptionConfig ? data->LocationDescriptionConfig->MinStartLevel() : 0;
  // Level and window count only until the start. With a start level of 10, a player at level 8
  // finds the entry locked, but an event already started stays unlocked for them. Closed joining
  // locks it in either case.
  const bool locked = (!IsStarted() && (PlayerLevel() < minStartLevel || !InWindow())) || IsJoiningClosed();
  if (_lockedIcon) _lockedIcon->SetActive(locked);
  locked ? SetGrayscaleMaterial() : SetDefaultMaterial();
}

void TemporaryExpeditionItem::OnStartLocation(const Ref<ILocationModule>&) {
  UpdateText();
  UpdateLock();
}

void TemporaryExpeditionItem::OnCompleteLocation(const Ref<ILocationModule>&) {
  // The completion may have moved the end.
  StartTimer();
  UpdateText();
  UpdateLock();
}

// Needs a model with a module and data, which OnClick has checked; it is asked there only for an
// event inside its window and a player who has reached the start level.
bool TemporaryExpeditionItem::CanSwitchWhileNotStarted() const {
  const auto model = Model();
  const auto& data = model->LocationModule->Data();
  const auto description = data->LocationDescriptionConfig;
  if (description && PlayerLevel() < description->MinAvailableLevel()) return false;
  const DateTime now = model->TimeService ? model->TimeService->CurrentTime() : ITimeService::Now();
  if (data->HandlerType == EventHandlerType::Individual) {
    // An individual event without a parent, or whose parent has no stored location, has nothing to
    // wait for.
    if (data->ParentId.empty()) return true;
    const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
    const auto parent = locations ? LocationUtility::TryGet(*locations, "", data->ParentId) : nullptr;
    if (!parent) return true;
    const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
    const auto schedule = provider ? provider->EventScheduleConfig() : nullptr;
    // The parent must have left Idle and be in its closing stretch. If it ends at 18:00 and
    // EndDuration is two hours, the switch opens just after 16:00. Without a schedule the stretch
    // is zero, so it opens only after the parent's end.
    return parent->EventState() != LocationState::Idle &&
           now > parent->EndTime() - (schedule ? schedule->EndDuration() : TimeSpan{});
  }
  const auto stored = model->GetLocationModel ? model->GetLocationModel(data->Uid) : nullptr;
  // Once the stored location has left Idle, its own end counts instead of the event's.
  const DateTime end = stored && stored->GetLocationState() != LocationState::Idle ? stored->EndTime() : data->EndTime;
  return now < end;
}

// A dive whose joining has closed for a player who never sat in a room runs on for the others.
bool TemporaryExpeditionItem::IsJoiningClosed() const {
  const auto model = Model();
  // The cast gives null for a module of another kind, so other events never count as closed for
  // joining.
  const auto dive = model ? As<IUnderwaterLocationModule>(model->LocationModule) : nullptr;
  return dive && dive->IsDisabledByDeadline();
}

void TemporaryExpeditionItem::OnClick() {
  const auto model = Model();
  if (!model || !model->LocationModule || !model->LocationModule->Data()) return;
  // Asked before the start, because a dive that still runs for others may count as started and
  // would otherwise be switched to below.
  if (IsJoiningClosed()) {
    // The sentence is long: over the row it would cover the names of the entries and the titles above them, so it
    // stands at the top of the islands' picture and rises within it. Without the picture it rises from the entry.
    const auto room = model->NoticeRoom ? model->NoticeRoom() : nullptr;
    const auto around = room ? room : Owner()->GetComponent<RectTransform>();
    Vector3 at = Owner()->Position();
    if (around) {
      const auto corners = around->WorldCorners();
      // Corners 1 and 2 are the ends of the top edge, so their mean is its middle: (0, 8) and (10,
      // 8) give (5, 8).
      at = (corners.at(1) + corners.at(2)) / 2;
    }
    ShowUiFlyingTextCommand command(Global::Localization::Keys::LOCATION_COMPETITION_DEADLINE, at);
    if (room) command.Within(room);
    command.Execute().Forget();
    return;
  }
  const auto& data = model->LocationModule->Data();
  const bool started = IsStarted();
  const int minStartLevel = data->LocationDescriptionConfig ? data->LocationDescriptionConfig->MinStartLevel() : 0;
  // The window is tested before the level. A player at level 8 with a start level of 10 is told
  // outside the window that the event is not available, and inside it that they cannot start. A
  // started event passes both tests.
  if (!started && !InWindow()) {
    if (model->OnClickNotAvailable) model->OnClickNotAvailable();
  } else if (!started && PlayerLevel() < minStartLevel) {
    // The notice starts from the pivot if one is set, otherwise from the entry itself.
    if (model->OnClickCantStart) model->OnClickCantStart(_flyingTextPivot ? _flyingTextPivot : Owner());
  } else if (started || CanSwitchWhileNotStarted()) {
    const std::string uid =
        data->LocationDescriptionConfig ? data->LocationDescriptionConfig->LocationUid() : data->Uid;
    if (model->OnSwitchLocation) model->OnSwitchLocation(uid);
  } else {
    ShowUiFlyingTextCommand(_preloadingLocalizationKey, Owner()->Position()).Execute().Forget();
  }
}

}  // namespace Tidewell
