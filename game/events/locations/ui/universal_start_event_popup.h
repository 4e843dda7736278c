#pragma once

#include <functional>
#include <string>

#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "base/time/date_time.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IEventLocationModule;
class ILocationConfig;
class Image;
class IUiElementHandler;
class IUiElementModel;
class IUiElementPresenter;
class RectTransform;
class Sprite;
class TextTarget;
class Timer;

namespace Message::Location::Event {
struct ModuleStopped;
}  // namespace Message::Location::Event

class UniversalStartEventPopupModel final : public BaseUiElementModel {
public:
  std::string TitleKey;
  std::string DescriptionKey;  // Blank keeps the template's text.
  std::string ButtonKey;       // Blank keeps the template's text.
  Ref<Sprite> BackgroundImage;
  Ref<Sprite> ActorImage;          // None hides the character.
  std::function<DateTime()> Time;  // The zero date hides the countdown.
  std::function<void()> OnTimeCompletedEvent;
  std::function<void()> OnClickOkEvent;
  std::function<void()> OnCloseEvent;
  std::function<Ref<IUiElementPresenter>(Ref<RectTransform>)> GetPresenter;
  Ref<IEventLocationModule> LocationModule;
};

// The start of a timed event: its banner, character, title and description, the time left, and a button that opens
// its location while it runs.
class UniversalStartEventPopup final : public BaseUiElement<UniversalStartEventPopupModel> {
public:
  void OnClickOk();
  void OnClickClose() { Hide(); }
  void OnHelpClick();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void StartCountdown();
  void OnTimerCompleted();
  void OnModuleStopped(const Message::Location::Event::ModuleStopped& message);

  Ref<TextTarget> _textTitle;
  Ref<TextTarget> _textDescription;
  Ref<TextTarget> _textTimer;
  Ref<TextTarget> _textOkButton;
  Ref<SceneObject> _timerContainer;
  Ref<Button> _buttonOn;
  Ref<Button> _buttonHelp;
  Ref<Image> _backgroundImage;
  Ref<Image> _actorImage;
  std::string _preloadingLocalizationKey;

  Ref<Timer> _timer;
  Subscriptions _timerEvents;
  Ref<IUiElementPresenter> _tooltip;
  Subscription _disposable;

  STORED(UniversalStartEventPopup, BaseUiElement, _textTitle, _textDescription, _textTimer, _textOkButton,
         _timerContainer, _buttonOn, _buttonHelp, _backgroundImage, _actorImage, _preloadingLocalizationKey);
};

// Fills the start popup from an event's module and shows it; each call shows a popup of its own.
class ShowUniversalEventPopupCommand {
public:
  static constexpr float TOOLTIP_HIDE_DELAY = 4.0f;
  static constexpr const char* BUTTON_CONTINUE_LOC_KEY = "button.continue";

  explicit ShowUniversalEventPopupCommand(Ref<IEventLocationModule> eventLocationModule,
                                          AssetReference overrideViewReference = {},
                                          std::function<void()> onCloseEvent = nullptr);

  // An event's own start announces it: the popup waits for a calm moment, as every announcement does.
  ShowUniversalEventPopupCommand& ComingByItself() {
    _comesByItself = true;
    return *this;
  }

  // Ends once the popup's element has been made.
  Task<Ref<IUiElementHandler>> Execute(this ShowUniversalEventPopupCommand self);

  static std::function<void()> GetOnClickEvent(Ref<IEventLocationModule> locationModule);
  static std::function<Ref<IUiElementPresenter>(Ref<RectTransform>)> GetTooltipPresenter(
      Ref<ILocationConfig> locationConfig);
  static Ref<IUiElementModel> GetRewardsTooltipModel(const Ref<ILocationConfig>& locationConfig,
                                                     const Ref<RectTransform>& tooltipTarget);

private:
  Ref<IEventLocationModule> _eventLocationModule;
  AssetReference _overrideViewReference;
  std::function<void()> _onCloseEvent;
  bool _comesByItself = false;
};

}  // namespace Tidewell
