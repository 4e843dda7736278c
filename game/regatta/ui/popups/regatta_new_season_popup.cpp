#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// The next regatta: a countdown to its start, and once it runs, the way into the race. Its close button, its veil and
// Back close it.
class RegattaNewSeasonPopup final : public BaseUiElement<RegattaNewSeasonPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    if (_helpButton)
      EngineEvents() += _helpButton->OnClick.Subscribe(this, [] { ShowRegattaInfoCommand{0}.Execute().Forget(); });
    switch (Model()->RegattaStateType) {
      case RegattaStateType::Idle:
      case RegattaStateType::Inactive:
        DrawCloseRegatta(Model()->RegattaSeasonInfo);
        break;
      case RegattaStateType::Active:
        DrawOpenRegatta();
        break;
      case RegattaStateType::Disabled:
        // Without a yacht club: the next regatta, or the one under way that the player's clan can still sail in.
        if (const auto& info = Model()->RegattaSeasonInfo; info && info->StartDate() <= ITimeService::Now())
          DrawRegattaWithoutClub(info);
        else
          DrawCloseRegatta(info);
        break;
    }
  }

  void DrawCloseRegatta(const Ref<RegattaSeasonInfo>& info) {
    _stateClose->SetActive(true);
    _stateOpen->SetActive(false);
    _textNotStarted->Owner()->SetActive(true);
    if (Model()->NeedsClan)
      _textNotStarted->SetLocalizationKey(_needsClanLocalizationKey);
    else if (Model()->NeedsYachtClub)
      _textNotStarted->SetLocalizationKey(_needsYachtClubLocalizationKey);
    else if (Model()->RacesFromNextRegatta)
      _textNotStarted->SetLocalizationKey(_racesFromNextLocalizationKey);
    _textStarted->Owner()->SetActive(false);
    _isRegattaOpen = false;
    _textTitle->SetLocalizationKey("popup.regatta.next_header");
    _startSeasonTimer = info ? info->StartTimer() : nullptr;
    if (!_startSeasonTimer) return _textTimer->SetLocalizationKey("regatta.soon");
    _timerEvents += ShowCountdown(_textTimer, _startSeasonTimer);
    _timerEvents += _startSeasonTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { DrawOpenRegatta(); });
  }

  // The race is on and the clan may sail in it, but the boat has no yacht club to set out from: the time left, and
  // what to build. The lessons that lead to the club follow as the popup closes.
  void DrawRegattaWithoutClub(const Ref<RegattaSeasonInfo>& info) {
    _stateClose->SetActive(true);
    _stateOpen->SetActive(false);
    _textNotStarted->Owner()->SetActive(true);
    _textNotStarted->SetLocalizationKey(_buildClubLocalizationKey);
    _textStarted->Owner()->SetActive(false);
    _isRegattaOpen = false;
    _textTitle->SetLocalizationKey("regatta.seasons_tutorial.header");
    if (_textTimerHint) _textTimerHint->SetLocalizationKey("regatta_main.time_to_regatta_end");
    if (const auto end = info->EndTimer()) _timerEvents += ShowCountdown(_textTimer, end);
  }

  void DrawOpenRegatta() {
    _timerEvents.Clear();
    _textNotStarted->Owner()->SetActive(false);
    _textStarted->Owner()->SetActive(true);
    // Announced to a player without a clan or a yacht club, the race says what he lacks to sail, and whether he can
    // still sail in this one: the lesson then leads there.
    // Its button names where it leads.
    if (Model()->NeedsClan) {
      _textStarted->SetLocalizationKey(_needsClanLocalizationKey);
      if (_goLabel) _goLabel->SetLocalizationKey(_toClanHouseLocalizationKey);
    } else if (Model()->NeedsYachtClub) {
      _textStarted->SetLocalizationKey(Model()->RacesFromNextRegatta ? _needsYachtClubLocalizationKey
                                                                     : _buildClubLocalizationKey);
      if (_goLabel) _goLabel->SetLocalizationKey(_toYachtClubLocalizationKey);
    }
    _stateClose->SetActive(false);
    _stateOpen->SetActive(true);
    _isRegattaOpen = true;
    EngineEvents() += _buttonOpenRegattaShip->OnClick.Subscribe(this, &RegattaNewSeasonPopup::OnClicked);
    _textTitle->SetLocalizationKey("regatta.seasons_tutorial.header");
    if (Model()->StartPopupShownAction) Model()->StartPopupShownAction();
  }

  // The way to the race has been asked for: the race, or the lesson of what the player lacks, comes of it, and not
  // the lessons of the popup's close.
  void OnClicked() {
    _wentToRace = static_cast<bool>(Model()->OnClicked);
    if (Model()->OnClicked) Model()->OnClicked();
    Hide();
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    _timerEvents.Clear();
    _startSeasonTimer = nullptr;
    const auto model = Model();
    // The countdown between races held the lessons back until it closed (`ShowRegattaAutoCommand`).
    const bool between = model && (model->RegattaStateType == RegattaStateType::Idle ||
                                   model->RegattaStateType == RegattaStateType::Inactive ||
                                   model->RegattaStateType == RegattaStateType::Disabled);
    if ((_isRegattaOpen && !_wentToRace) || between) co_await ShowRegattaTutorialCommand().Execute();
    if (model && model->OnHideAction) model->OnHideAction();
  }

  Ref<SceneObject> _stateClose;
  Ref<SceneObject> _stateOpen;
  Ref<Button> _buttonOpenRegattaShip;
  Ref<Button> _helpButton;
  Ref<TextTarget> _textTimer;
  Ref<TextTarget> _textTitle;
  Ref<TextTarget> _textNotStarted;
  Ref<TextTarget> _textStarted;
  Ref<TextTarget> _textTimerHint;
  Ref<TextTarget> _goLabel;
  std::string _racesFromNextLocalizationKey;
  std::string _needsClanLocalizationKey;
  std::string _needsYachtClubLocalizationKey;
  std::string _buildClubLocalizationKey;
  std::string _toClanHouseLocalizationKey;
  std::string _toYachtClubLocalizationKey;

  Ref<Timer> _startSeasonTimer;
  Subscriptions _timerEvents;
  bool _isRegattaOpen = false;
  bool _wentToRace = false;

  STORED(RegattaNewSeasonPopup, BaseUiElement, _stateClose, _stateOpen, _buttonOpenRegattaShip, _helpButton, _textTimer,
         _textTitle, _textNotStarted, _textStarted, _textTimerHint, _racesFromNextLocalizationKey,
         _needsClanLocalizationKey, _needsYachtClubLocalizationKey, _buildClubLocalizationKey, _goLabel,
         _toClanHouseLocalizationKey, _toYachtClubLocalizationKey);
};

REGISTER_STORED(RegattaNewSeasonPopup);

}  // namespace Tidewell
