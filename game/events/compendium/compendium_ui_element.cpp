#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/modules/i_location_module.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// On an event location's screen: the quest book's icon and the time the event has left.
class CompendiumUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    const Ref<CompendiumUiElement> self(this);
    co_await Session::Provider::TryRun<ILocationLogicProvider>();
    const auto module = CurrentEventModule();
    if (!module || !module->IsStarted()) {
      Owner()->SetActive(false);
      co_return;
    }
    const auto data = module->Data();
    if (!data) co_return;
    // A permanent expedition has no quest book and no end to count down to: what holds the element keeps its own look.
    if (data->LocationType == LocationType::PermanentExpedition) co_return;

    const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(data->Uid).Execute();
    const auto config = As<IEventLocationConfig>(found.Config);
    if (!found.IsValid || !Alive(config) || !Alive(Owner())) co_return;
    if (_backgroundIcon && config->QuestBookIcon()) _backgroundIcon->SetOverrideSprite(config->QuestBookIcon());
    if (_timerText) StartTimer(module);
  }

  Task<> OnDestroyElement() override {
    ReleaseTimer();
    _languageChanged = {};
    return SimpleUiElement::OnDestroyElement();
  }

  // Counts down to the island's real end, by the rule that every screen shares. The template keeps the time's backing
  // hidden, so that an island that never ends shows no empty label.
  void StartTimer(const Ref<IEventLocationModule>& module) {
    ReleaseTimer();
    if (const auto backing = _timerText->Owner()->Parent()) backing->SetActive(true);
    _timer = Timer::Create(EventLocationsExtensions::GetEndTime(module), AutoStart::No);
    _timer->Start();
    UpdateTime();
    if (const auto localization = Session::Service::TryGet<ILocalizationService>())
      _languageChanged = localization->LanguageChangedEvent().Subscribe(this, &CompendiumUiElement::UpdateTime);
  }

  void ReleaseTimer() {
    _timerTicks = {};
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  void UpdateTime() { _timerTicks = ShowCountdown(_timerText, _timer); }

  // The event module that the events provider runs for the location on screen.
  static Ref<IEventLocationModule> CurrentEventModule() {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    const auto locations = Session::Service::TryGet<ILocationService>();
    const auto config = locations ? locations->GetLocationConfig() : nullptr;
    if (!events || !config) return nullptr;
    for (const auto& module : events->Locations())
      if (const auto event = As<IEventLocationModule>(module);
          event && event->Data() && event->Data()->Uid == config->Uid())
        return event;
    return nullptr;
  }

  Ref<TextTarget> _timerText;
  Ref<Image> _backgroundIcon;
  Ref<Timer> _timer;
  Subscription _timerTicks;
  Subscription _languageChanged;

  STORED(CompendiumUiElement, SimpleUiElement, _timerText, _backgroundIcon);
};

REGISTER_STORED(CompendiumUiElement);

}  // namespace Tidewell
