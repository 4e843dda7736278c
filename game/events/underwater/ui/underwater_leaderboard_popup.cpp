#include "game/events/underwater/ui/underwater_leaderboard_popup.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/timers/timer.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// A diver's row: the place, the name and the pearls; the player's own row stands out.
class UnderwaterLeaderboardLine final : public BaseUiElement<UnderwaterLeaderboardLineModel> {
  void OnShow() override {
    _textPlace->SetText(LocalizationUtility::ToGroupedString(Model()->Place));
    if (Model()->IsPlayer)
      _textName->SetLocalizationKey(_playerNameKey);
    else
      _textName->SetText(Model()->Name.empty() ? std::string("…") : Model()->Name);
    _textScore->SetText(LocalizationUtility::ToGroupedString(Model()->Score));
    if (Model()->ScoreImage) _scoreIcon->SetOverrideSprite(Model()->ScoreImage);
    _highlight->SetActive(Model()->IsPlayer);
  }

  Ref<TextTarget> _textPlace;
  Ref<TextTarget> _textName;
  Ref<TextTarget> _textScore;
  Ref<Image> _scoreIcon;
  Ref<SceneObject> _highlight;
  std::string _playerNameKey;

  STORED(UnderwaterLeaderboardLine, BaseUiElement, _textPlace, _textName, _textScore, _scoreIcon, _highlight,
         _playerNameKey);
};

// A goal marker: its pearls, ticked once reached.
class UnderwaterLineReward final : public BaseUiElement<UnderwaterLineRewardModel> {
  void OnShow() override {
    _textPoints->SetText(LocalizationUtility::ToGroupedString(Model()->Points));
    _reached->SetActive(Model()->Reached);
  }

  Ref<TextTarget> _textPoints;
  Ref<SceneObject> _reached;

  STORED(UnderwaterLineReward, BaseUiElement, _textPoints, _reached);
};

class UnderwaterLeaderboardPopup final : public BaseUiElement<UnderwaterLeaderboardModel> {
  void OnShow() override {
    EngineEvents() += _buttonPlay->OnClick.Subscribe(this, &UnderwaterLeaderboardPopup::OnPlayClick);
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, &UnderwaterLeaderboardPopup::Hide);

    _lines.clear();
    int place = 1;
    if (const auto& top = Model()->Top)
      for (const auto& row : top->WorldTop()) {
        const auto line = New<UnderwaterLeaderboardLineModel>();
        line->PlayerUid = row->UserUid().value_or("");
        line->Name = row->UserName().value_or("");
        line->Place = place++;
        line->Score = row->Score();
        line->IsPlayer = row == top->MyRow();
        line->ScoreImage = Model()->ScoreImage;
        _lines.push_back(line);
      }
    _listTarget->SetData(_linePrefab, _lines);

    _goals.clear();
    if (Model()->Rewards)
      for (const auto& goal : Model()->Rewards->PersonalRewards()) {
        if (!goal) continue;
        const auto marker = New<UnderwaterLineRewardModel>();
        marker->Points = goal->Points();
        marker->Reached = Model()->Score >= goal->Points();
        _goals.push_back(marker);
      }
    _goalsTarget->SetData(_goalPrefab, _goals);
    _textScore->SetText(LocalizationUtility::ToGroupedString(Model()->Score));

    _timer = Timer::Create(Model()->EndTime);
    _ticks = ShowCountdown(_textTimer, _timer);
    // At the end only the way down closes: the popup itself still closes.
    _timerEnd =
        _timer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { _buttonPlay->SetInteractable(false); });
    _buttonPlay->SetInteractable(Model()->OnPlay && !_timer->IsExpired());
  }

  void OnHide() override {
    _ticks.Reset();
    _timerEnd.Reset();
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
  }

  void OnPlayClick() {
    if (!_buttonPlay->IsInteractable()) return;
    const auto play = Model()->OnPlay;
    Hide();
    if (play) play();
  }

  Ref<Button> _buttonPlay;
  Ref<Button> _buttonClose;
  Ref<TextTarget> _textTimer;
  Ref<TextTarget> _textScore;
  Ref<ListTarget> _listTarget;
  Ref<UnderwaterLeaderboardLine> _linePrefab;
  Ref<ListTarget> _goalsTarget;
  Ref<UnderwaterLineReward> _goalPrefab;
  std::vector<Ref<UnderwaterLeaderboardLineModel>> _lines;
  std::vector<Ref<UnderwaterLineRewardModel>> _goals;
  Ref<Timer> _timer;
  Subscription _ticks;
  Subscription _timerEnd;

  STORED(UnderwaterLeaderboardPopup, BaseUiElement, _buttonPlay, _buttonClose, _textTimer, _textScore, _listTarget,
         _linePrefab, _goalsTarget, _goalPrefab);
};

REGISTER_STORED(UnderwaterLeaderboardLine);
REGISTER_STORED(UnderwaterLineReward);
REGISTER_STORED(UnderwaterLeaderboardPopup);

}  // namespace Tidewell
