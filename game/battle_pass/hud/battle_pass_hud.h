#pragma once

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "game/narrative/nodes/base_action.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IBattlePass;
class IBattlePassLocationModule;
class IEventLocationsProvider;
class ILocationService;
class Image;
class TextTarget;

// Shows the running season's start popup. Its OK points the player at the battle pass button of the town.
struct OpenBattlePassCommand {
  static constexpr const char* POINTER_ALIAS = "battle_pass_button_pointer";
  static constexpr const char* BUTTON_MARK = "BattlePassTownUiElement";

  // The season's start announces itself: the popup waits for a calm moment, as every announcement does.
  bool ComesByItself = false;

  // Ends once the popup is shown; without a running season it shows nothing.
  Task<> Execute(this OpenBattlePassCommand self);
};

// The start popup's OK: the pointer at the town button, every popup closed, and the launch announced.
void StartBattlePassEvent(const Ref<IBattlePass>& season);

// The season's start reflex runs this: the start popup, shown without waiting.
class OpenBattlePassAction final : public BaseAction {
protected:
  void OnRun(const Ref<SharedData>& sharedData) override;

  STORED(OpenBattlePassAction, BaseAction);
};

// The battle pass button of the player's own town, while a season runs: the count of rewards waiting to be claimed, or
// a mark for tasks not seen yet, on the plain or the premium background.
class BattlePassTownUiElement final : public SimpleUiElement {
public:
  void UpdateElement();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void OnClick();

  Ref<SceneObject> _controlledElement;
  Ref<Button> _clickButton;
  Ref<SceneObject> _marker;
  Ref<TextTarget> _markerText;
  Ref<Image> _regularBackground;
  Ref<Image> _premiumBackground;
  std::string _newTaskMarkerSymbol = "!";
  Ref<Image> _tokenBigIcon;

  Ref<ILocationService> _locationService;
  Ref<IEventLocationsProvider> _eventLocationsProvider;
  Ref<IBattlePassLocationModule> _battlePassLocationModule;
  Subscriptions _disposable;

  STORED(BattlePassTownUiElement, SimpleUiElement, _controlledElement, _clickButton, _marker, _markerText,
         _regularBackground, _premiumBackground, _newTaskMarkerSymbol, _tokenBigIcon);
};

// The season's score on the map's screen.
class BattlePassScoreUiElement final : public SimpleUiElement {
public:
  void UpdateAmount(int value);

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void OnScoreClick();

  Ref<TextTarget> _amount;
  Ref<Button> _scoreButton;

  Subscriptions _compositeDisposable;
  Ref<IBattlePass> _battlePass;

  STORED(BattlePassScoreUiElement, SimpleUiElement, _amount, _scoreButton);
};

}  // namespace Tidewell
