/*
 * Shows the start of a timed event and builds the model it is shown from. The command's Execute
 * puts sprites, text keys and callbacks from an event module into a fresh model and hands that to
 * ShowElementCommand; OnCreateElement then reads it into the controls, the countdown and the help
 * tooltip. The popup hides when its timer ends, when its module stops, or on OK while the event
 * runs. OnDestroyElement takes down the timer, the subscriptions and the tooltip that creation set
 * up.
 */
#include "game/events/locations/ui/universal_start_event_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_tooltips.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_type.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/delayed_hide_element_presenter.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/flying_text.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace {

// An empty key is blank too, as the search then finds nothing: "" and " \n" are blank, " a" is
// not.
bool IsBlankKey(const std::string& key) { return key.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

Task<> UniversalStartEventPopup::OnCreateElement() {
  const auto& model = Model();
  if (_backgroundImage) _backgroundImage->SetSprite(model->BackgroundImage);
  if (_actorImage) {
    // Set both ways, so whether the template left the character on or off does not matter.
    _actorImage->Owner()->SetActive(model->ActorImage != nullptr);
    if (model->ActorImage) _actorImage->SetSprite(model->ActorImage);
  }
  if (_textTitle) _textTitle->SetLocalizationKey(model->TitleKey);
  if (_textDescription && !IsBlankKey(model->DescriptionKey))
    _textDescription->SetLocalizationKey(model->DescriptionKey);
  if (_textOkButton && !IsBlankKey(model->ButtonKey)) _textOkButton->SetLocalizationKey(model->ButtonKey);
  if (_buttonOn) EngineEvents() += _buttonOn->OnClick.Subscribe(this, &UniversalStartEventPopup::OnClickOk);
  if (_buttonHelp) EngineEvents() += _buttonHelp->OnClick.Subscribe(this, &UniversalStartEventPopup::OnHelpClick);
  StartCountdown();
  // The help button shows only where it has something to tell: the rewards of an event that lists them.
  if (_buttonHelp) {
    if (model->GetPresenter) _tooltip = model->GetPresenter(_buttonHelp->GetRect());
    _buttonHelp->Owner()->SetActive(_tooltip != nullptr);
  }
  // Subscribed before the wait below, so that a stop during the base class's creation is not
  // missed.
  _disposable = Message::Location::Event::ModuleStopped::Subscribe(this, &UniversalStartEventPopup::OnModuleStopped);
  co_await BaseUiElement::OnCreateElement();
  // A module that had stopped before the subscription sends no further message, so its state is
  // checked once here.
  if (model->LocationModule && !model->LocationModule->IsStarted()) Hide();
}

void UniversalStartEventPopup::StartCountdown() {
  // A model without a Time function counts as one that gives the zero date. The timer then stays
  // null, which OnDestroyElement allows for.
  const DateTime end = Model()->Time ? Model()->Time() : DateTime{};
  if (end == DateTime{}) {
    if (_timerContainer) _timerContainer->SetActive(false);
    return;
  }
  // Started only after the handler is attached, so that a completion raised as early as Start, for
  // an end already past, still reaches it.
  _timer = Timer::Create(end, AutoStart::No);
  _timerEvents += _timer->CompletedEvent.Subscribe(this, &UniversalStartEventPopup::OnTimerCompleted);
  _timer->Start();
  // Kept with the completion handler, so one Clear ends both.
  _timerEvents += ShowCountdown(_textTimer, _timer);
}

void UniversalStartEventPopup::OnTimerCompleted() {
  // The callback runs before Hide, while the popup still stands.
  if (Model()->OnTimeCompletedEvent) Model()->OnTimeCompletedEvent();
  Hide();
}

void UniversalStartEventPopup::OnModuleStopped(const Message::Location::Event::ModuleStopped& message) {
  // Stops of other modules arrive here as well. The null check matters: without it, a message with
  // no module would match a model with no module and close the popup.
  if (message.LocationModule && message.LocationModule == Model()->LocationModule) Hide();
}

void UniversalStartEventPopup::OnHelpClick() {
  if (_tooltip) _tooltip->ShowTarget();
}

// While the event runs OK opens it; at its end, or after, the popup only says so and stays.
void UniversalStartEventPopup::OnClickOk() {
  const auto& module = Model()->LocationModule;
  // A model without a module counts as running, and the short circuit keeps a null module from the
  // calls after it. The end itself is outside the event: with an end of 12:00:00, a click at
  // 11:59:59 opens it and one at 12:00:00 shows the flying text.
  const bool running =
      !module || (module->IsStarted() && ITimeService::Now() < EventLocationsExtensions::GetEndTime(module));
  if (running) {
    if (Model()->OnClickOkEvent) Model()->OnClickOkEvent();
    Hide();
    return;
  }
  if (_buttonOn) FlyingTextUtility::Show(_buttonOn->GetRect(), _preloadingLocalizationKey);
}

Task<> UniversalStartEventPopup::OnDestroyElement() {
  // The subscriptions go before the timer is released, so that neither a stop nor a completion
  // calls into an element being taken down.
  _disposable = {};
  _timerEvents.Clear();
  if (_timer) _timer->Release();
  _timer = nullptr;
  // Called from here and not from a click handler, so it does not depend on what closed the popup.
  if (Model() && Model()->OnCloseEvent) Model()->OnCloseEvent();
  if (_tooltip) _tooltip->Dispose();
  _tooltip = nullptr;
  // The base task is returned, not awaited, so this is no coroutine and the cleanup above runs at
  // the call itself.
  return BaseUiElement::OnDestroyElement();
}

ShowUniversalEventPopupCommand::ShowUniversalEventPopupCommand(Ref<IEventLocationModule> eventLocationModule,
                                                               AssetReference overrideViewReference,
                                                               std::function<void()> onCloseEvent)
    : _eventLocationModule(std::move(eventLocationModule)),
      _overrideViewReference(std::move(overrideViewReference)),
      _onCloseEvent(std::move(onCloseEvent)) {}

// The command is taken by value: the coroutine keeps its own copy, so a temporary command may be
// gone before the popup is made. The module must not be null, as it is read at once.
Task<Ref<IUiElementHandler>> ShowUniversalEventPopupCommand::Execute(this ShowUniversalEventPopupCommand self) {
  const auto& data = self._eventLocationModule->Data();
  const auto config = data ? data->LocationDescriptionConfig : nullptr;
  auto model = New<UniversalStartEventPopupModel>();
  // Captures the module and not the command, so the function still works after this coroutine has
  // ended.
  model->Time = [module = self._eventLocationModule] { return EventLocationsExtensions::GetEndTime(module); };
  model->LocationModule = self._eventLocationModule;
  model->OnClickOkEvent = GetOnClickEvent(self._eventLocationModule);
  if (config) {
    model->BackgroundImage = config->LocationBannerIcon();
    model->ActorImage = config->LocationActorIcon();
    model->TitleKey = config->TitleLocalizationKey();
    model->DescriptionKey = config->DescriptionLocalizationKey();
  }
  model->OnCloseEvent = self._onCloseEvent;
  model->GetPresenter = GetTooltipPresenter(self._eventLocationModule->GetLocationConfig());
  // A location in any state but Idle gets the continue text. Otherwise, or when the model is of
  // another type, the key stays blank and the button keeps the template's text.
  if (const auto location = As<ILocationModel>(self._eventLocationModule->Model());
      location && location->GetLocationState() != LocationState::Idle)
    model->ButtonKey = BUTTON_CONTINUE_LOC_KEY;
  co_return co_await ShowElementCommand(ShowElementParameters{.Model = model,
                                                              .HashType = HashGenerationType::ByModelRef,
                                                              .OverrideViewReference = self._overrideViewReference,
                                                              .ComesByItself = self._comesByItself})
      .Execute();
}

// The dive is not a location that opens from here: its way in is the leaderboard, whose Play goes down. So the
// underwater event's OK opens the leaderboard, as the submarine and the event's icon do, where it would otherwise
// close the popup and leave the player to find the submarine.
std::function<void()> ShowUniversalEventPopupCommand::GetOnClickEvent(Ref<IEventLocationModule> locationModule) {
  // With no callback, OK merely hides the popup.
  if (!locationModule) return nullptr;
  if (locationModule->Data() && locationModule->Data()->LocationType == LocationType::UnderWater)
    return [] { ShowUnderwaterLeaderboardCommand().Execute().Forget(); };
  return [locationModule] { locationModule->TryLoadLocation({}); };
}

std::function<Ref<IUiElementPresenter>(Ref<RectTransform>)> ShowUniversalEventPopupCommand::GetTooltipPresenter(
    Ref<ILocationConfig> locationConfig) {
  // Made late, because the target is the help button's rect, which only the popup knows. A null
  // result makes the popup switch that button off.
  return [locationConfig](Ref<RectTransform> target) -> Ref<IUiElementPresenter> {
    const auto model = GetRewardsTooltipModel(locationConfig, target);
    if (!model) return nullptr;
    return New<DelayedHideElementPresenter>(model, FromSeconds(TOOLTIP_HIDE_DELAY));
  };
}

// Only the underwater event lists its rewards here.
Ref<IUiElementModel> ShowUniversalEventPopupCommand::GetRewardsTooltipModel(const Ref<ILocationConfig>& locationConfig,
                                                                            const Ref<RectTransform>& target) {
  const auto rewards = locationConfig ? As<UnderwaterLocationRewards>(locationConfig->LocationRewards()) : nullptr;
  if (!rewards || rewards->EventRewards().empty()) return nullptr;
  const auto model = New<UnderwaterTooltipModel>();
  model->TargetTransform = target;
  model->Rewards = rewards->EventRewards();
  // Inactive children count too, since this runs before the popup has decided whether the help
  // button is on.
  if (target)
    model->ObserverComponents = target->Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  return model;
}

REGISTER_STORED(UniversalStartEventPopup);
REGISTER_METHOD(UniversalStartEventPopup, OnClickClose);

}  // namespace Tidewell
