#pragma once

#include <functional>
#include <optional>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class BaseBattlePassTask;
class Button;
class IBattlePassTask;
class Image;
class RectTransform;
class TextTarget;

// Shows a step of a task's progress as a small notice, unless that task already has one on screen or waiting.
class ShowBattlePassNotificationCommand {
public:
  ShowBattlePassNotificationCommand(Ref<IBattlePassTask> task, int currentCount, int requiredCount, bool hasNewRewards)
      : _task(std::move(task)),
        _currentCount(currentCount),
        _requiredCount(requiredCount),
        _hasNewRewards(hasNewRewards) {}

  // Ends once the notice is shown, or at once when none is needed.
  Task<> Execute(this ShowBattlePassNotificationCommand self);

  bool IsTaskNotificationShown() const;

private:
  Ref<IBattlePassTask> _task;
  int _currentCount = 0;
  int _requiredCount = 0;
  bool _hasNewRewards = false;
};

// A notice that comes by itself while the player plays: the bubble or building he has open stays so.
struct BattlePassNotificationPopupModel final : BaseUiElementModel {
  BattlePassNotificationPopupModel() { KeepVisualAppliance = true; }

  Ref<IBattlePassTask> Task;
  std::function<void()> OnClick;
  bool HasNewRewards = false;
};

// A task's icon, count and bar for a few seconds; a step that completed the task and reached new rewards then turns
// into a notice of the rewards, which a tap takes to the season.
class BattlePassNotificationPopup final : public BaseUiElement<BattlePassNotificationPopupModel> {
public:
  void ShowTaskProgress(int current, int required);
  void UpdateTaskProgress(int current, int required);
  void ShowRewardNotification();

protected:
  void OnAwake() override;
  Task<> OnCreateElement() override;
  void OnVisible() override;
  Task<> OnDestroyElement() override;

private:
  Task<> WaitAndHide(float lifetime);
  Task<> ShowRewardNotificationLater(Ref<BattlePassNotificationPopup> self);
  void OnFrame();
  void OnClick();

  Ref<SceneObject> _taskContent;
  Ref<Image> _taskIcon;
  Ref<TextTarget> _taskScore;
  Ref<RectTransform> _taskProgress;
  float _taskNotificationLifetime = 3;
  Ref<SceneObject> _rewardContent;
  Ref<Button> _tapButton;
  float _rewardNotificationLifetime = 5;
  Ref<Image> _tokenBigIcon;

  float _initialProgressWidth = 0;
  std::optional<CancellationSource> _cancellationToken;
  bool _isCompleted = false;

  STORED(BattlePassNotificationPopup, BaseUiElement, _taskContent, _taskIcon, _taskScore, _taskProgress,
         _taskNotificationLifetime, _rewardContent, _tapButton, _rewardNotificationLifetime, _tokenBigIcon);
};

struct BattlePassTaskNotificationPopupModel final : BaseUiElementModel {
  Ref<IBattlePassTask> Task;
};

// A task's count and bar, hidden after a while.
class BattlePassTaskNotificationPopup final : public BaseUiElement<BattlePassTaskNotificationPopupModel> {
protected:
  void OnAwake() override;
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Task<> WaitAndHide();

  Ref<Image> _icon;
  Ref<TextTarget> _score;
  Ref<RectTransform> _progress;
  float _lifetime = 3;

  float _initialProgressWidth = 0;
  std::optional<CancellationSource> _cancellationToken;

  STORED(BattlePassTaskNotificationPopup, BaseUiElement, _icon, _score, _progress, _lifetime);
};

}  // namespace Tidewell
