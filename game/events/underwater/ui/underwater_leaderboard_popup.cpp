/*
 * Loads the dive's room and shows it as a board of columns with the player's goals, the time left
 * and the way down. The command is the way in: it may refuse, waits behind a loading popup for the
 * top, and hands the popup a model of small functions. The popup subscribes to the lines' messages
 * and then builds the lines, scrolling after the player's bathyscaphe and giving the scroll back
 * when it stops. The scores shown last time live outside the popup, so that the next opening goes
 * on from them. In the final run it is the end of the player's line that leads to closing the
 * board.
 */
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "base/async/task_source.h"
#include "base/async/when.h"
#include "base/text/format.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/items/submarine_state.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_line.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/events/underwater/ui/underwater_tooltips.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

// Passes a null module on as a null record, so that callers have one pointer to check.
Ref<ILocationModel> RecordOf(const Ref<IUnderwaterLocationModule>& module) {
  return module ? As<ILocationModel>(module->Model()) : nullptr;
}

// Drops the result type, so that the fetch can stand beside a plain task in WhenAny. The outcome
// is read from the fetch itself afterwards.
Task<> Settle(Task<Ref<ILocationEventTop>> task) { co_await task.Settled(); }

}  // namespace

// ---- The scores shown last time ----

std::map<std::string, int>& UnderwaterSubmarineMemory::Points() {
  // Made on first use and kept in memory until Clear or the end of the process; nothing here
  // writes it to storage.
  static std::map<std::string, int> points;
  return points;
}

int UnderwaterSubmarineMemory::GetPoints(const std::string& userUid) {
  const auto record = RecordOf(ShowUnderwaterLeaderboardCommand::GetUnderwaterModule());
  // The player's own score comes from the location record. An empty uid is not matched, even
  // against a record whose uid is empty too.
  if (record && !userUid.empty() && record->CompetitionUserUid() == userUid) return record->CompetitionLastSeenScore();
  const auto found = Points().find(userUid);
  // A diver not seen before counts as 0 and so sinks from the surface. Looking up with find adds
  // no entry for them.
  return found == Points().end() ? 0 : found->second;
}

void UnderwaterSubmarineMemory::SetPoints(const std::string& userUid, int points) {
  const auto record = RecordOf(ShowUnderwaterLeaderboardCommand::GetUnderwaterModule());
  if (record && !userUid.empty() && record->CompetitionUserUid() == userUid) {
    // The write is not awaited, so the points are captured by value.
    UpdateLocationModelCommand(
        record, [points](const Ref<ILocationModel>& model) { model->SetCompetitionLastSeenScore(points); })
        .Execute()
        .Forget();
    // GetPoints looks at the record first, so a copy in the map would only go stale.
    return;
  }
  Points()[userUid] = points;
}

// Empties the map alone: the score in the location record stays.
void UnderwaterSubmarineMemory::Clear() { Points().clear(); }

// ---- The popup ----

class UnderwaterLeaderboardPopup final : public BaseUiElement<UnderwaterLeaderboardModel> {
public:
  // Used for the height of the scrolled content alone; the depth of each bathyscaphe comes from
  // its line's _scorePixelMultiple.
  static constexpr float SCROLL_LEADERBOARD_PIXEL_PER_SCORE = 1.305f;
  // Added below the deepest score or goal, and the whole height when both are 0.
  static constexpr float SCROLL_LEADERBOARD_MARGIN_BOTTOM = 1200;

  // A personal goal along the popup's bar: its pearls, ticked and greyed once reached, and its goods on a tap.
  struct UnderwaterReward {
    Ref<Button> _button;
    Ref<TextTarget> _points;
    Ref<SceneObject> _completed;
    Vector2 _tooltipOffset;
    float _tooltipLifetime = 3;
    Ref<Image> _grayScaleImage;
    Ref<Material> _grayScaleMaterial;
    int _rewardId = 0;
    std::vector<ConsumableInfo> _consumables;
    Subscription _tooltipPresenter;

    // The tooltip comes last, because it looks its goal up by _rewardId. A score equal to the goal
    // counts as reached. The grey material is set but not taken back, so this expects a marker
    // filled once per opening.
    void Initialized(int points, int currentPoint, int rewardId) {
      if (_points) _points->SetText(LocalizationUtility::ToGroupedString(points));
      _rewardId = rewardId;
      const bool reached = currentPoint >= points;
      if (_completed) _completed->SetActive(reached);
      if (reached && _grayScaleImage) _grayScaleImage->SetMaterial(_grayScaleMaterial);
      CreateTooltip();
    }

    void CreateTooltip() {
      const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
      if (!module) return;
      // The goals are asked of the module again, so the index is checked against this list and not
      // against the one the popup holds.
      const auto [ok, goals] = module->TryGetPersonalRewards();
      if (!ok) {
        Log::Error("UnderwaterLeaderboardPopup Failed to get the list of awards");
        return;
      }
      if (_rewardId < 0 || _rewardId >= static_cast<int>(goals.size()) || !goals[_rewardId]) {
        Log::Error("UnderwaterLeaderboardPopup Requested non-existent reward id");
        return;
      }
      if (!_button) return;
      _consumables = goals[_rewardId]->Consumables();
      const auto tooltip = New<UnderwaterRewardTooltipModel>();
      tooltip->TargetRectTransform = _button->GetRect();
      tooltip->Title = "compendium.popup.rewards_header";
      tooltip->RewardId = _rewardId;
      tooltip->Points = goals[_rewardId]->Points();
      tooltip->Consumables = _consumables;
      tooltip->Offset = _tooltipOffset;
      tooltip->InteractionType = UIInteractionType::PointerDown;
      _tooltipPresenter = ShowOnTap(tooltip, *_button, _tooltipLifetime);
    }

    // Ends the tap's subscription; the popup calls this for each marker when it is destroyed.
    void Dispose() { _tooltipPresenter.Reset(); }

    STORED_RECORD(_button, _points, _completed, _tooltipOffset, _tooltipLifetime, _grayScaleImage, _grayScaleMaterial);
  };

  const std::vector<Ref<UnderwaterLeaderboardLineModel>>& LineModels() const { return _lineModels; }
  int MyPlace() const { return _myPlace; }

protected:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _underwaterModule = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
    // A model without this function is treated like a failed request: the popup logs it and closes
    // itself.
    const auto [ok, goals] = Model()->GetPersonalRewards
                                 ? Model()->GetPersonalRewards()
                                 : std::pair<bool, std::vector<Ref<UnderwaterPersonalReward>>>{};
    if (!ok) {
      Log::Error("UnderwaterLeaderboardPopup could not get information about awards");
      Hide();
      co_return;
    }
    // Needed before BuildLines, which hands the goals to each line and sizes the content by the
    // last of them.
    _rewardConfigs = goals;

    // The close and play buttons are used unchecked and have to be set; the help and the greyed
    // button may be missing.
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, &UnderwaterLeaderboardPopup::Hide);
    EngineEvents() += _buttonPlay->OnClick.Subscribe(this, &UnderwaterLeaderboardPopup::OnPlay);
    if (_buttonHelp)
      EngineEvents() += _buttonHelp->OnClick.Subscribe(this, [this] {
        if (_heldByLesson) return NudgeLessonHint();
        ShowUnderwaterInfoPopupCommand().Execute().Forget();
      });

    // Before the lines: the player's starts to move at once.
    using namespace Message::Underwater;
    _disposable += TopPopupScrollToStart::Subscribe(this, [this](const TopPopupScrollToStart&) { ScrollToStart(); });
    _disposable += LeaderboardBathyscapheMove::Subscribe(
        this, [this](const LeaderboardBathyscapheMove& message) { FollowBathyscaphe(message.Value); });
    _disposable += LeaderboardBathyscapheMoveEnd::Subscribe(this, [this](const LeaderboardBathyscapheMoveEnd&) {
      if (_scrollRect) _scrollRect->SetEnabled(true);
    });
    // The lesson holds only the way down, which it greys, and says from the start what it waits for. The greyed way
    // down and the help answer a tap by pointing at that sentence, and the cross still closes the board (which ends
    // the lesson): a board on the screen that took no tap at all could be left only by the Back key, which a phone
    // may not have.
    _disposable += LeaderboardButtonsState::Subscribe(this, [this](const LeaderboardButtonsState& message) {
      _heldByLesson = !message.Enabled;
      SetPlayEnabled(message.Enabled);
      ShowLessonHint(_heldByLesson);
    });
    if (_buttonPlayDisabled)
      EngineEvents() += _buttonPlayDisabled->OnClick.Subscribe(this, [this] {
        if (_heldByLesson) NudgeLessonHint();
      });
    // Also sets the player's row, score and place, which the steps below read.
    BuildLines();

    // The final run has no countdown, and its buttons are off. The way out is OnFinish, called by
    // the player's own line.
    if (Model()->PlayFinishAnimation) {
      if (_textTimer) _textTimer->SetText({});
      SetButtonsEnabled(false);
      // Without the player's own line nothing ends the run: the popup can then be closed.
      if (!_myTopItem) _buttonClose->SetInteractable(true);
    } else {
      StartTimer();
    }
    FillGoals();
    FocusOnPlayer();
  }

  Task<> OnPreDestroyElement() override {
    // These go out before the base class begins its part of the closing, not with the rest at
    // destruction.
    for (const auto& object : _hideBeforeDestruction)
      if (object) object->SetActive(false);
    return BaseUiElement::OnPreDestroyElement();
  }

  Task<> OnDestroyElement() override {
    // The messages go first, so that a line still moving can no longer scroll a popup being taken
    // down.
    _disposable.Clear();
    ReleaseTimer();
    for (auto& marker : _rewards) marker.Dispose();
    return BaseUiElement::OnDestroyElement();
  }

private:
  void BuildLines() {
    const auto top = Model()->GetLeaderboardTop ? Model()->GetLeaderboardTop() : nullptr;
    const std::string playerUid = Model()->PlayerId ? Model()->PlayerId() : std::string();
    // The player's score comes from this row, the place from the list below. A player missing from
    // the list keeps place 0.
    _myTopItem = top ? top->MyRow() : nullptr;
    _myScore = _myTopItem ? _myTopItem->Score() : 0;
    _lineModels.clear();
    // Counts the rows that are there: a null between two rows is skipped, and they get places 1
    // and 2.
    int place = 1;
    int highest = 0;
    if (top)
      for (const auto& row : top->WorldTop()) {
        if (!row) continue;
        const auto line = New<UnderwaterLeaderboardLineModel>();
        line->ScrollView = _scrollRect;
        line->UserIconAnchor = _userIconAnchor;
        line->UpBubbleAnchor = _upBubbleAnchor;
        line->DownBubbleAnchor = _downBubbleAnchor;
        line->Place = place;
        line->PlayerUid = row->UserUid().value_or("");
        line->Name = row->UserName().value_or("");
        // Rows without a uid are read as empty, so an unknown player with an empty uid must not
        // match them.
        line->IsMy = !playerUid.empty() && line->PlayerUid == playerUid;
        if (line->IsMy) _myPlace = place;
        line->Score = row->Score();
        line->RewardConfigs = _rewardConfigs;
        line->PlayFinishAnimation = Model()->PlayFinishAnimation;
        // The popup holds its line models, so a strong reference in this callback would close a
        // circle and keep the popup alive.
        if (line->IsMy && Model()->PlayFinishAnimation)
          line->OnAnimationCompleted = [weak = Weak<UnderwaterLeaderboardPopup>(this)] {
            if (const auto popup = weak.Lock()) popup->OnFinish();
          };
        highest = std::max(highest, line->Score);
        _lineModels.push_back(line);
        ++place;
      }
    // The last goal is taken for the highest, which holds while the goals are sorted by points.
    const int lastGoal = _rewardConfigs.empty() || !_rewardConfigs.back() ? 0 : _rewardConfigs.back()->Points();
    if (_scrollRect && _scrollRect->Content()) {
      const auto& content = _scrollRect->Content();
      // The deeper of the best score and the last goal decides. With 800 and 1000 the height is
      // 1000 * 1.305 + 1200 = 2505.
      const float height = static_cast<float>(std::max(highest, lastGoal)) * SCROLL_LEADERBOARD_PIXEL_PER_SCORE +
                           SCROLL_LEADERBOARD_MARGIN_BOTTOM;
      content->SetSizeDelta({content->SizeDelta().X, height});
    }
    // Comes after the height is set, since the player's line may start to move the content as soon
    // as it is made.
    if (_lineList) _lineList->SetData(_linePrefab, _lineModels);
    if (_emptyRoomText) _emptyRoomText->SetActive(_lineModels.empty());
  }

  // The room is wider than the view: the player's own column comes to its middle, as far as the room reaches, so that
  // the columns beside it show whole.
  void FocusOnPlayer() const {
    // Place 0 means the player is not in the room, and the first column already stands at the left
    // edge.
    if (!_scrollRect || !_scrollRect->Content() || _myPlace <= 1 || _lineModels.size() < 2) return;
    // The list has only just been filled, so the layout is brought up to date before its widths
    // are read.
    Canvas::ForceUpdateCanvases();
    const float content = _scrollRect->Content()->LocalRect().Width;
    const float view = _scrollRect->Viewport()->LocalRect().Width;
    // Nothing to scroll, and the division below would have a range of zero or less.
    if (content <= view) return;
    const float column = content / static_cast<float>(_lineModels.size());
    // The centre of the column, taking all as equally wide. With ten columns in 2000, a view of
    // 800 and place 6, the middle is 1100 and the position (1100 - 400) / 1200, about 0.58. Place
    // 2 gives a negative value, held at 0.
    const float middle = (static_cast<float>(_myPlace) - 0.5f) * column;
    _scrollRect->SetNormalizedPosition(Axis::Horizontal,
                                       std::clamp((middle - view / 2) / (content - view), 0.0f, 1.0f));
  }

  void FillGoals() {
    // Markers and goals are paired by index; whatever one list has beyond the other is left alone.
    for (size_t i = 0; i < _rewards.size() && i < _rewardConfigs.size(); ++i)
      if (_rewardConfigs[i]) _rewards[i].Initialized(_rewardConfigs[i]->Points(), _myScore, static_cast<int>(i));
    const int lastGoal = _rewardConfigs.empty() || !_rewardConfigs.back() ? 0 : _rewardConfigs.back()->Points();
    // The share of the last goal: 500 of 2000 fills a quarter, and a score beyond the goal fills
    // the bar. Without goals it stays empty.
    if (_uiProgressBar)
      _uiProgressBar->SetFillAmount(lastGoal > 0 ? std::clamp(static_cast<float>(_myScore) / lastGoal, 0.f, 1.f) : 0);
    if (_textProgressBar) _textProgressBar->SetText(LocalizationUtility::ToGroupedString(_myScore));
  }

  void StartTimer() {
    ReleaseTimer();
    // Without a function for the end time there is no countdown, and the buttons stay as they are.
    if (!Model()->EndTime) return;
    _endTimer = Timer::Create(Model()->EndTime());
    _timerTicks = _endTimer->TickEvent.Subscribe(this, &UnderwaterLeaderboardPopup::OnTimerTick);
    // Called once by hand, so that the time shows at once and a dive already over loses its way
    // down without waiting for a tick.
    OnTimerTick();
  }

  void OnTimerTick() {
    if (!_endTimer) return;
    // Cut to whole seconds, so the last 0.9 of a second already counts as over.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(_endTimer->TimeLeft());
    if (seconds.count() < 1) {
      if (_textTimer) _textTimer->SetText({});
      // Only the way down and the help go: the popup itself still closes.
      SetPlayAndHelpEnabled(false);
      // Leaves _endTimer null, which the check at the top catches should a tick still come.
      ReleaseTimer();
      return;
    }
    if (_textTimer) _textTimer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_endTimer->TimeLeft()));
  }

  void ReleaseTimer() {
    // Ticks are cut off before the timer goes. The exchange empties the field first, so a second
    // call, as from OnDestroyElement after the time has run out, does nothing.
    _timerTicks.Reset();
    if (const auto timer = std::exchange(_endTimer, nullptr)) timer->Release();
  }

  void SetPlayEnabled(bool enabled) const {
    // Two objects take turns: the greyed one shows whenever the real one is hidden.
    if (_buttonPlay) _buttonPlay->Owner()->SetActive(enabled);
    if (_buttonPlayDisabled) _buttonPlayDisabled->Owner()->SetActive(!enabled);
  }

  void SetPlayAndHelpEnabled(bool enabled) const {
    SetPlayEnabled(enabled);
    if (_buttonHelp) _buttonHelp->SetInteractable(enabled);
  }

  void SetButtonsEnabled(bool enabled) const {
    SetPlayAndHelpEnabled(enabled);
    if (_buttonClose) _buttonClose->SetInteractable(enabled);
  }

  void OnPlay() {
    Hide();
    const auto module = _underwaterModule;
    if (!module) return;
    // Opened inside the dive itself, the board only has to close.
    if (LocationUtility::GetCurrentLocationUid() == module->Data()->Uid) return;
    // The time is checked before the module is asked to load, so a dive past its end is not
    // entered. A missing time service, a passed end and a refused load all lead to the text over
    // the button.
    const auto time = Session::Service::TryGet<ITimeService>();
    // The dive is a trip as every other, through its module.
    if (time && time->CurrentTime() < EventLocationsExtensions::GetEndTime(module) && module->TryLoadLocation({}))
      return;
    SayAbove(*_buttonPlay, _preloadingLocalizationKey);
  }

  // Low in the sea, over open water: from the greyed button it would stand over the goals' gifts and figures just
  // above it. It stands beside the player's own column, on the side with more room, and not over it: what it asks for
  // is the gift on that column, under the lesson's arrow. It stays as long as the lesson holds the board, since a
  // notice that rose away at a tap was gone before a player who had looked elsewhere saw it.
  void ShowLessonHint(bool shown) {
    if (!_lessonHint) return;
    _lessonHint->SetActive(shown);
    // Without a scroll view the hint shows where it was laid out.
    if (!shown || !_scrollRect) return;
    const auto corners = _scrollRect->Viewport()->WorldCorners();
    // The corners run from bottom left by way of the top to bottom right, so 0 and 3 give the
    // lower edge, 1 and 2 the upper.
    const Vector3 bottom = (corners.at(0) + corners.at(3)) / 2;
    const Vector3 top = (corners.at(1) + corners.at(2)) / 2;
    // Over the middle of the lower edge, 12 percent of the height up. X stays there when the
    // player's column is out of view.
    Vector3 at = bottom + (top - bottom) * 0.12f;
    if (const auto column = MyColumn()) {
      // The hint goes to the middle of the wider side. In a view from 0 to 100 with the column
      // from 20 to 30, the sides are 20 and 70, so X becomes 65. A column cut by the left edge
      // gives a negative left side.
      const float left = column->first - corners.at(0).X;
      const float right = corners.at(3).X - column->second;
      at.X = left > right ? (corners.at(0).X + column->first) / 2 : (column->second + corners.at(3).X) / 2;
    }
    // Kept whole inside the sea.
    if (const auto rect = _lessonHint->GetRect()) {
      const auto own = rect->WorldCorners();
      // A hint as wide as the view is not clamped, since the bounds would meet or cross. In a view
      // from 0 to 100, a half width of 40 brings 65 back to 60.
      const float half = (own.at(3).X - own.at(0).X) / 2;
      if (corners.at(3).X - corners.at(0).X > 2 * half)
        at.X = std::clamp(at.X, corners.at(0).X + half, corners.at(3).X - half);
    }
    _lessonHint->SetPosition({at.X, at.Y, _lessonHint->Position().Z});
  }

  // A tap on what the lesson holds answers with a beat of its sentence.
  void NudgeLessonHint() {
    // Placed anew, since the board may have been scrolled since the hint was last put in its
    // place.
    ShowLessonHint(true);
    if (!_lessonHint) return;
    // A beat still running is killed and the scale put back to one, so that quick taps do not
    // start from a hint half grown.
    if (_lessonNudge) std::exchange(_lessonNudge, nullptr)->Kill();
    _lessonHint->SetLocalScale(Vector3::One());
    _lessonNudge = New<Sequence>()->SetTarget(this);
    _lessonNudge->Append(Tweens::Scale(_lessonHint, 1.12f, 0.15f))->Append(Tweens::Scale(_lessonHint, 1.0f, 0.2f));
  }

  // Where the player's own column stands across the view, in world units, from its left edge to its right, while a
  // part of it shows.
  std::optional<std::pair<float, float>> MyColumn() const {
    if (!_scrollRect || !_scrollRect->Content() || _myPlace < 1 || _lineModels.empty()) return std::nullopt;
    const auto room = _scrollRect->Content()->WorldCorners();
    const auto view = _scrollRect->Viewport()->WorldCorners();
    // Each column gets an equal share of the room: from 0 to 1000 with five divers, place 2 stands
    // from 200 to 400.
    const float width = (room.at(3).X - room.at(0).X) / static_cast<float>(_lineModels.size());
    const float from = room.at(0).X + width * static_cast<float>(_myPlace - 1);
    // A column that shows only in part is returned whole, not cut to the view.
    if (from + width <= view.at(0).X || from >= view.at(3).X) return std::nullopt;
    return std::pair{from, from + width};
  }

  static void SayAbove(const Button& button, const std::string& key) {
    if (key.empty()) return;
    const auto corners = button.GetRect()->WorldCorners();
    ShowUiFlyingTextCommand(key, (corners.at(1) + corners.at(2)) / 2).Execute().Forget();
  }

  void FollowBathyscaphe(float offset) {
    if (!_scrollRect || !_scrollRect->Content()) return;
    const auto& content = _scrollRect->Content();
    // The lowest float means that no move has come yet. The first one stops the scroll's own
    // motion, locks it against the finger and keeps the starting height; the message of the end
    // unlocks it.
    if (_scrollRectStartY == std::numeric_limits<float>::lowest()) {
      _scrollRect->StopMovement();
      _scrollRect->SetEnabled(false);
      _scrollRectStartY = content->AnchoredPosition().Y;
    }
    // The offset counts from the start and not from the last step: from 0, moves of 50 and then 60
    // leave the content at 60.
    content->SetAnchoredPosition({content->AnchoredPosition().X, _scrollRectStartY + offset});
  }

  void ScrollToStart() const {
    // Resets both axes, so the sideways position set by FocusOnPlayer goes as well.
    if (_scrollRect && _scrollRect->Content()) _scrollRect->Content()->SetAnchoredPosition({0, 0});
  }

  void OnFinish() {
    // A player without pearls gets no completion popup: the board just closes.
    if (_myScore == 0) {
      Hide();
      return;
    }
    // The completion popup is handed the closing of this board, held weakly because the board may
    // be gone by then.
    ShowUnderwaterCompletedPopupCommand(_myPlace,
                                        [weak = Weak<UnderwaterLeaderboardPopup>(this)] {
                                          if (const auto popup = weak.Lock()) popup->Hide();
                                        })
        .Execute()
        .Forget();
  }

  Ref<Button> _buttonClose;
  Ref<Button> _buttonPlay;
  Ref<Button> _buttonHelp;
  Ref<Button> _buttonPlayDisabled;
  Ref<Image> _uiProgressBar;
  Ref<TextTarget> _textProgressBar;
  Ref<TextTarget> _textTimer;
  std::vector<UnderwaterReward> _rewards;
  Ref<ScrollRect> _scrollRect;
  Ref<ListTarget> _lineList;
  Ref<UnderwaterLeaderboardLine> _linePrefab;
  Ref<RectTransform> _userIconAnchor;
  Ref<RectTransform> _upBubbleAnchor;
  Ref<RectTransform> _downBubbleAnchor;
  std::string _preloadingLocalizationKey;
  Ref<SceneObject> _lessonHint;  // What the lesson waits for, while it holds the way down.
  std::vector<Ref<SceneObject>> _hideBeforeDestruction;
  Ref<SceneObject> _emptyRoomText;  // Over the open sea while no one of the room has dived.

  std::vector<Ref<UnderwaterPersonalReward>> _rewardConfigs;
  std::vector<Ref<UnderwaterLeaderboardLineModel>> _lineModels;
  Ref<Timer> _endTimer;
  Subscription _timerTicks;
  int _myScore = 0;
  // Counted from 1; 0 while the player is not among the rows.
  int _myPlace = 0;
  Ref<IUnderwaterLocationModule> _underwaterModule;
  Ref<LocationEventTopElement> _myTopItem;
  Subscriptions _disposable;
  float _scrollRectStartY = std::numeric_limits<float>::lowest();
  Ref<Sequence> _lessonNudge;
  bool _heldByLesson = false;

  STORED(UnderwaterLeaderboardPopup, BaseUiElement, _buttonClose, _buttonPlay, _buttonHelp, _buttonPlayDisabled,
         _uiProgressBar, _textProgressBar, _textTimer, _rewards, _scrollRect, _lineList, _linePrefab, _userIconAnchor,
         _upBubbleAnchor, _downBubbleAnchor, _preloadingLocalizationKey, _lessonHint, _hideBeforeDestruction,
         _emptyRoomText);
};

REGISTER_STORED(UnderwaterLeaderboardPopup);

// ---- Opening ----

ShowUnderwaterLeaderboardCommand::ShowUnderwaterLeaderboardCommand(bool playFinishAnimation,
                                                                   std::function<void()> onHide,
                                                                   Ref<SceneObject> fromGameObject,
                                                                   Ref<ILocationEventTop> locationEventTop)
    : _playFinishAnimation(playFinishAnimation),
      _onHide(std::move(onHide)),
      _fromGameObject(std::move(fromGameObject)),
      _locationEventTop(std::move(locationEventTop)) {}

Ref<IUnderwaterLocationModule> ShowUnderwaterLeaderboardCommand::GetUnderwaterModule() {
  // Looked up on each call and not kept. The result is null without a provider, so callers have to
  // check it.
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  return provider ? EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, {}) : nullptr;
}

// The command is taken by value, so the coroutine owns its copy and a temporary can be executed
// and forgotten. The result is true only when the board was shown.
Task<bool> ShowUnderwaterLeaderboardCommand::Execute(this ShowUnderwaterLeaderboardCommand self) {
  const auto module = GetUnderwaterModule();
  // The deadline turns away only openings that come from a living scene object; a call without one
  // goes on to the board.
  if (self._fromGameObject && Alive(self._fromGameObject) && module && module->IsDisabledByDeadline()) {
    if (const auto view = self._fromGameObject->GetComponentInChildren<SubmarineView>())
      ShowFlyingTextCommand(Ref<IView>(view), "location_competition.deadline", true).Execute().Forget();
    else
      ShowUiFlyingTextCommand("location_competition.deadline", self._fromGameObject->Position(), std::nullopt,
                              UiElementLayer::PopupText)
          .Execute()
          .Forget();
    co_return false;
  }
  const auto ui = Session::Service::TryGet<IUiService>();
  // One board at a time, and none while a loading popup is up.
  if (!ui || ui->ElementIsShown<UnderwaterLeaderboardModel>()) co_return false;
  if (ui->ElementIsShown<LoadingPopupModel>() || !module) co_return false;

  const TaskSource<> loadingClosed;
  // Shared, because both this coroutine and the loading popup's OnHide use it, and either may be
  // the last to let go.
  const auto cancellation = std::make_shared<CancellationSource>();
  const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
  const auto loading = New<LoadingPopupModel>();
  // Set before the popup is shown, so that no close is missed. Closing it wakes the wait below and
  // cancels the fetch.
  loading->OnHide = [loadingClosed, cancellation] {
    loadingClosed.Complete();
    cancellation->Cancel();
  };
  co_await ShowElementCommand(loading, true, popups ? popups->LoadingPopupView() : AssetReference()).Execute();

  Ref<ILocationEventTop> top = self._locationEventTop;
  // A top given by the caller saves the fetch.
  if (!top) {
    Task<Ref<ILocationEventTop>> fetch = module->GetLeaderboardTop(cancellation->Token());
    // Waits for the fetch or the close, whichever comes first. The close is checked before the
    // result, so a player who gave up gets no board even if the rows have come as well.
    co_await WhenAny({Settle(fetch), loadingClosed.GetTask()});
    if (loadingClosed.GetTask().IsDone()) co_return false;
    // A failed fetch leaves the top null for the checks below, instead of ending the command.
    if (fetch.IsSucceeded()) top = fetch.Result();
  }
  // The last run at the event's end sinks the player's own bathyscaphe: without the player's row it could never
  // finish, so nothing opens and the close is tried again later.
  if (self._playFinishAnimation && (!top || !top->MyRow())) {
    // The loading popup has to go on this way out too, or it would stay over the screen.
    co_await HideElementCommand(Ref<IUiElementModel>(loading)).Execute();
    co_return false;
  }
  // Otherwise a room that could not be read, or that reads empty, still shows the board with its timer and its Play:
  // the dive does not hang on the competition server.
  if (!top) Log::Warning("[ShowUnderwaterLeaderboardCommand] The room could not be read: the board shows no divers");
  // With no room in the record yet, the module is asked for one without waiting: this board goes
  // on with the top it has.
  if (const auto record = RecordOf(module); record && record->CompetitionRoomUid() == 0) module->GetRoomUid().Forget();
  co_await HideElementCommand(Ref<IUiElementModel>(loading)).Execute();

  const auto config = co_await TryLoadAssetCommand<IUnderwaterConfig>().Execute();
  const auto model = New<UnderwaterLeaderboardModel>();
  model->PlayFinishAnimation = self._playFinishAnimation;
  if (self._onHide) model->OnHide = self._onHide;
  // These functions keep the module and read it when called, so they see a record that has changed
  // since. The top is the exception: the popup gets the one settled above.
  model->PlayerId = [module] {
    const auto record = RecordOf(module);
    return record ? record->CompetitionUserUid() : std::string();
  };
  model->EndTime = [module] { return EventLocationsExtensions::GetEndTime(module); };
  model->GetPersonalRewards = [module] { return module->TryGetPersonalRewards(); };
  model->GetLeaderboardTop = [top] { return top; };
  const auto handler =
      co_await ShowElementCommand(model, true, config ? config->LeaderboardPopupReference() : AssetReference())
          .Execute();
  co_return handler != nullptr;
}

}  // namespace Tidewell
