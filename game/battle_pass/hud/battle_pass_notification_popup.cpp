/*
 * Shows task progress as short-lived notices and takes them away again. The command fills a model
 * and hands it to the UI; a popup notes its bar's full width on waking and fills in count, bar and
 * icon when created. For a completed task with new rewards, the first popup then swaps its task
 * content for the reward content. Both popups keep their pending hide in an optional cancellation
 * source, which is cancelled when the element is destroyed.
 */
#include "game/battle_pass/hud/battle_pass_notification_popup.h"

#include <algorithm>
#include <string>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/loop.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

std::string CountText(int current, int required) { return LocalizationUtility::ToGroupedFraction(current, required); }

// The full width has to come from the caller, because the bar's own width is overwritten here: 200
// at 3 of 4 gives 150. The height is kept.
void SetBarWidth(const Ref<RectTransform>& bar, float fullWidth, float fraction) {
  if (!bar) return;
  bar->SetSizeDelta({fullWidth * fraction, bar->SizeDelta().Y});
}

// Both references are taken by value, so the coroutine holds them while the config loads.
Task<> LoadTaskIcon(Ref<IBattlePassTask> task, Ref<Image> target) {
  const auto iconConfig = co_await task->IconConfig();
  if (target) QuestUtility::LoadIcon(target, iconConfig, true);
}

// Cancelling comes before the reset, since the source is what signals its tokens. The emptied
// optional tells ShowRewardNotificationLater that the hide was called off.
void CancelWait(std::optional<CancellationSource>& source) {
  if (source) source->Cancel();
  source.reset();
}

}  // namespace

bool ShowBattlePassNotificationCommand::IsTaskNotificationShown() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  if (!ui || !_task) return false;
  // Notices are matched by the task's Uid, not by reference, so a different object with the same
  // Uid counts as the same task.
  return ui->ElementIsShown<BattlePassNotificationPopupModel>(
      [uid = _task->Uid()](const Ref<BattlePassNotificationPopupModel>& model) {
        return model->Task && model->Task->Uid() == uid;
      });
}

Task<> ShowBattlePassNotificationCommand::Execute(this ShowBattlePassNotificationCommand self) {
  // The count may equal the required one, so the completing step still gets its notice: 5 of 5 is
  // shown, 6 of 5 is not.
  if (!self._task || self._currentCount > self._requiredCount || self.IsTaskNotificationShown()) co_return;
  auto model = New<BattlePassNotificationPopupModel>();
  model->Task = self._task;
  model->HasNewRewards = self._hasNewRewards;
  model->OnClick = BattlePassLocation::OpenMapFromOwnTown;
  co_await ShowElementCommand(model, false).Execute();
}

void BattlePassNotificationPopup::OnAwake() {
  BaseUiElement::OnAwake();
  if (_taskProgress) _initialProgressWidth = _taskProgress->SizeDelta().X;
}

Task<> BattlePassNotificationPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto& task = Model()->Task;
  if (!task) co_return;
  const int current = task->CurrentCount();
  const int required = task->RequiredCount();
  ShowTaskProgress(current, required);
  // Decided once, at creation. OnFrame keeps the numbers current but not this flag, so a task that
  // completes while its notice is up does not gain the reward phase.
  _isCompleted = current >= required;
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  if (config && config->SeasonViewOverrider() && _tokenBigIcon)
    _tokenBigIcon->SetSprite(config->SeasonViewOverrider()->TokenBigIcon());
  EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &BattlePassNotificationPopup::OnFrame);
}

void BattlePassNotificationPopup::ShowTaskProgress(int current, int required) {
  UpdateTaskProgress(current, required);
  if (Model()->Task) LoadTaskIcon(Model()->Task, _taskIcon).Forget();
  SetActive(_taskContent, true);
  SetActive(_rewardContent, false);
}

void BattlePassNotificationPopup::UpdateTaskProgress(int current, int required) {
  // Progress beyond the goal is capped: 7 of 5 reads as 5 of 5 with a full bar. A required count
  // of zero gives an empty bar instead of a division by zero.
  const int shown = std::min(current, required);
  if (_taskScore) _taskScore->SetText(CountText(shown, required));
  SetBarWidth(_taskProgress, _initialProgressWidth, required > 0 ? float(shown) / float(required) : 0.f);
}

void BattlePassNotificationPopup::OnFrame() {
  if (const auto& task = Model() ? Model()->Task : nullptr)
    UpdateTaskProgress(task->CurrentCount(), task->RequiredCount());
}

void BattlePassNotificationPopup::OnVisible() {
  BaseUiElement::OnVisible();
  if (!_isCompleted) {
    WaitAndHide(_taskNotificationLifetime).Forget();
    return;
  }
  // With the default lifetimes of 3 and 5, the content changes after 3 seconds and the popup hides
  // after 8. This wait has to start first, because the call below copies the token of the source
  // it creates.
  WaitAndHide(_taskNotificationLifetime + _rewardNotificationLifetime).Forget();
  ShowRewardNotificationLater(Ref<BattlePassNotificationPopup>(this)).Forget();
}

Task<> BattlePassNotificationPopup::ShowRewardNotificationLater(Ref<BattlePassNotificationPopup> self) {
  const auto hideWait = _cancellationToken ? _cancellationToken->Token() : CancellationToken{};
  // This delay is not given the hide's token, so it runs its full length even after a cancel; the
  // copied token is what tells the two cases apart afterwards.
  if (!co_await TaskUtility::CancellationDelay(FromSeconds(_taskNotificationLifetime))) co_return;
  // A hide that was cancelled, or a popup that is gone, leaves the notice as it was.
  if (!hideWait.IsCancelled() && self->_cancellationToken) self->ShowRewardNotification();
}

Task<> BattlePassNotificationPopup::WaitAndHide(float lifetime) {
  // An earlier wait is called off first, so only the newest one can hide the popup.
  CancelWait(_cancellationToken);
  const auto token = _cancellationToken.emplace().Token();
  Ref<BattlePassNotificationPopup> self(this);
  if (co_await TaskUtility::CancellationDelay(FromSeconds(lifetime), token)) self->Hide();
}

void BattlePassNotificationPopup::ShowRewardNotification() {
  // Without new rewards the task content stays up for the rest of the lifetime, and taps do
  // nothing because the button is subscribed only below.
  if (!Model()->HasNewRewards) return;
  SetActive(_taskContent, false);
  SetActive(_rewardContent, true);
  if (_tapButton) EngineEvents() += _tapButton->OnClick.Subscribe(this, &BattlePassNotificationPopup::OnClick);
}

void BattlePassNotificationPopup::OnClick() {
  Hide();
  if (Model()->OnClick) Model()->OnClick();
}

Task<> BattlePassNotificationPopup::OnDestroyElement() {
  CancelWait(_cancellationToken);
  co_return;
}

void BattlePassTaskNotificationPopup::OnAwake() {
  BaseUiElement::OnAwake();
  if (_progress) _initialProgressWidth = _progress->SizeDelta().X;
}

Task<> BattlePassTaskNotificationPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto& task = Model()->Task;
  if (!task) co_return;
  const int current = task->CurrentCount();
  const int required = task->RequiredCount();
  if (_score) _score->SetText(CountText(current, required));
  SetBarWidth(_progress, _initialProgressWidth, required > 0 ? float(current) / float(required) : 0.f);
  LoadTaskIcon(task, _icon).Forget();
  // The countdown starts at creation here, not in OnVisible as in the other popup.
  WaitAndHide().Forget();
}

Task<> BattlePassTaskNotificationPopup::WaitAndHide() {
  CancelWait(_cancellationToken);
  const auto token = _cancellationToken.emplace().Token();
  Ref<BattlePassTaskNotificationPopup> self(this);
  if (co_await TaskUtility::CancellationDelay(FromSeconds(_lifetime), token)) self->Hide();
}

Task<> BattlePassTaskNotificationPopup::OnDestroyElement() {
  CancelWait(_cancellationToken);
  co_return;
}

REGISTER_STORED(BattlePassNotificationPopup);
REGISTER_STORED(BattlePassTaskNotificationPopup);

}  // namespace Tidewell
