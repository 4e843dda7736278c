#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "base/time/time_span.h"
#include "game/services/audio/audio_data.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IBattlePass;
class IBattlePassDailyTask;
class IBattlePassLocationConfig;
class IBattlePassStaticTask;
class IBattlePassTask;
class Image;
class LayoutTooltipPresenter;
class ListTarget;
class Sprite;
class TextTarget;
class Timer;
class TimerUiElement;

// Brings the season's tasks up to date and shows them, in the season's own popup when it has one.
class OpenBattlePassTasksPopupCommand {
public:
  OpenBattlePassTasksPopupCommand(Ref<IBattlePass> battlePass, AssetReference overrideViewReference = {})
      : _battlePass(std::move(battlePass)), _overrideViewReference(std::move(overrideViewReference)) {}

  // Ends once the popup is asked for.
  Task<> Execute(this OpenBattlePassTasksPopupCommand self);

private:
  Ref<IBattlePass> _battlePass;
  AssetReference _overrideViewReference;
};

struct BattlePassTasksPopupModel final : BaseUiElementModel {
  Ref<IBattlePass> BattlePass;
  // Back to the rewards.
  std::function<void()> OnCloseClick;
};

struct BattlePassTaskItemModel final : BaseUiElementModel {
  Ref<IBattlePassTask> Task;
  bool Locked = false;
  bool IsDaily = false;
  // As it was when the row was filled: the new mark shows until the next fill.
  bool Seen = false;
  // Until a static task opens; negative once its day has come.
  std::function<TimeSpan()> AvailableIn;
  Ref<Sprite> TokenBigIcon;
};

// One task: its score, count and bar, its icon and a tap for what it asks. Drawing a task that was done collects it:
// its tokens fly to the score and it sounds. Drawing a task also marks it seen.
class BattlePassTaskItem final : public BaseUiElement<BattlePassTaskItemModel> {
public:
  static constexpr const char* SPEND_CONSUMABLES_TYPE = "spend_consumables";

  void UpdateTask();

protected:
  void OnAwake() override;
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnModelUpdated() override;

private:
  void CreateAvailabilityTooltip();
  void CreateTooltip(const std::string& taskType, int requiredCount);
  LocalizationTag GoodTag(int requiredCount) const;
  std::string GetTimedDescription() const;
  void SetupCheat();
  void DisposeTooltip();

  Ref<SceneObject> _completeStateObject;
  Ref<SceneObject> _incompleteStateObject;
  Ref<SceneObject> _lockedObject;
  Ref<TextTarget> _scoreText;
  Ref<TextTarget> _countText;
  Ref<TextTarget> _descriptionText;
  Ref<RectTransform> _progressImage;
  Ref<Image> _icon;
  Ref<Image> _spendIcon;
  Ref<SceneObject> _spendConsumablesObject;
  Ref<Image> _tokenIcon;
  Ref<SceneObject> _newMark;
  AssetReference _availabilityTooltip;
  AssetReferenceAudioClip _completeClip;
  Ref<Button> _addScoreCheatButton;
  static constexpr char GOOD_KEY[] = "item";  // The tag of the good that a task is about.
  std::string _requiredCountKey = "num";
  std::string _availableInKey = "battlepass.tasks_timer";
  float _tooltipLifetime = 3;

  float _progressImageWidth = 0;
  Ref<LayoutTooltipPresenter> _tooltipPresenter;

  STORED(BattlePassTaskItem, BaseUiElement, _completeStateObject, _incompleteStateObject, _lockedObject, _scoreText,
         _countText, _descriptionText, _progressImage, _icon, _spendIcon, _spendConsumablesObject, _tokenIcon, _newMark,
         _availabilityTooltip, _completeClip, _addScoreCheatButton, _requiredCountKey, _availableInKey,
         _tooltipLifetime);
};

// The season's tasks: one daily task for each tier in its slot, the static tasks in a list, the time left to the
// season and to the next daily tasks, the score, and the rewards waiting on the map.
class BattlePassTasksPopup final : public BaseUiElement<BattlePassTasksPopupModel> {
public:
  static TimeSpan GetAvailableInTimeSpan(const IBattlePass& season, const IBattlePassStaticTask& task);

protected:
  void OnShow() override;
  Task<> OnPreDestroyElement() override;
  void OnHide() override;

private:
  void Clear();
  bool IsPlaceLeft() const;
  void UpdateDailyTasks();
  void UpdateItemModel(const Ref<IBattlePassDailyTask>& task, const Ref<BattlePassTaskItem>& slot);
  void UpdateStaticTasks();
  void UpdateTimers();
  void UpdatePremiumState(bool premium);
  void UpdateScoreRewardsInfo();
  void UpdateButtons();
  void UpdateDailyTasksText();
  void ShowDailyUpdate(const std::string& text);
  void OnUpdateTimerEvent() { UpdateDailyTasksText(); }
  void OnTasksUpdated();
  void QuitBattlePass();
  void OnHelpClick();
  void OnCloseClick();

  Ref<Button> _closeButton;
  Ref<Button> _homeButton;
  Ref<Button> _helpButton;
  Ref<Button> _scoreButton;
  Ref<Button> _rewardsButton;
  std::vector<Ref<BattlePassTaskItem>> _dailyTaskItems;
  Ref<BattlePassTaskItem> _taskItemPrefab;
  Ref<ListTarget> _staticTasksList;
  Ref<TextTarget> _staticTasksCounter;
  Ref<TimerUiElement> _battlePassTimer;
  Ref<TextTarget> _dailyUpdateText;
  Ref<SceneObject> _dailyTasksDoneObject;  // In the daily column, once every star of the season is reached.
  Ref<SceneObject> _dailyNoteObject;       // Under the daily tasks while there are any: from when they count.
  Ref<TextTarget> _scoreText;
  std::vector<Ref<SceneObject>> _premiumElements;
  std::vector<Ref<SceneObject>> _nonPremiumElements;
  Ref<SceneObject> _unclaimedRewardNotification;
  Ref<TextTarget> _unclaimedRewardsText;

  Subscriptions _disposable;
  Ref<Timer> _dailyTaskTimer;
  Ref<Sprite> _tokenBigIcon;
  // Whether one of the popup's own buttons has led on, to the path or out of the season.
  bool _isLeftByButton = false;
  // The interface's count of emptied layers when the popup showed: a larger one at its close means the map is left.
  uint64_t _layerReleasesAtShow = 0;

  STORED(BattlePassTasksPopup, BaseUiElement, _closeButton, _homeButton, _helpButton, _scoreButton, _rewardsButton,
         _dailyTaskItems, _taskItemPrefab, _staticTasksList, _staticTasksCounter, _battlePassTimer, _dailyUpdateText,
         _dailyTasksDoneObject, _dailyNoteObject, _scoreText, _premiumElements, _nonPremiumElements,
         _unclaimedRewardNotification, _unclaimedRewardsText);
};

// The map screen's button to the tasks.
class BattlePassTasksUiElement final : public SimpleUiElement {
protected:
  void OnShow() override;
  Task<> OnCreateElement() override;

private:
  void OnClick();

  Ref<Button> _button;

  Ref<IBattlePass> _battlePass;
  Ref<IBattlePassLocationConfig> _config;

  STORED(BattlePassTasksUiElement, SimpleUiElement, _button);
};

}  // namespace Tidewell
