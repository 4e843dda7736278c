/*
 * Runs the tasks window of a season: opens it, lists the daily and static tasks and collects
 * finished ones as their rows are drawn. The open command initializes the tasks, shows the popup
 * and announces the screen. The popup's OnShow builds the row models and subscribes to messages
 * that refresh parts of it later. A row does its drawing in UpdateTask, which may also complete
 * the task and mark it seen. Clear drops the popup's subscriptions and daily timer, and
 * _isLeftByButton keeps the model's close callback to one call for each show.
 */
#include "game/battle_pass/ui/battle_pass_tasks_popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/tasks/base_battle_pass_task.h"
#include "game/battle_pass/tasks/battle_pass_task_kinds.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/battle_pass/ui/battle_pass_instructions_popup.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/session/session_info_container.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/timer_ui_element.h"

namespace Tidewell {

REGISTER_STORED(BattlePassTaskItem);
REGISTER_STORED(BattlePassTasksPopup);
REGISTER_STORED(BattlePassTasksUiElement);

namespace {

std::string CountText(int current, int required) { return LocalizationUtility::ToGroupedFraction(current, required); }

std::string TimeText(TimeSpan span) { return LocalizationUtility::Durations().ToTimeStringLocalized(span); }

// Waits until the popup is shown before it announces the tasks screen. The parameters are held by
// value because the caller forgets this task and returns, and the session's token ends the wait
// with the session.
Task<> PublishTasksScreenWhenShown(Task<Ref<IUiElementHandler>> shown, Ref<IBattlePass> season) {
  co_await shown.WithToken(Session::Token());
  Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Tasks);
}

Task<> LoadIcon(Ref<IBattlePassTask> task, Ref<Image> target) {
  const auto iconConfig = co_await task->IconConfig().WithToken(Session::Token());
  // The row may be gone by the time the config has loaded, so the image is tested after the wait
  // and not before it.
  if (Alive(target)) QuestUtility::LoadIcon(target, iconConfig, true);
}

// The instructions, from their first page, back to the tasks when closed.
void ShowInstructions(const Ref<IBattlePass>& season) {
  auto model = New<BattlePassInstructionsPopupModel>();
  model->StartPageIndex = 0;
  // The season is captured by value, since the handler runs long after this function has returned.
  model->OnCloseClick = [season] { Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::Tasks); };
  ShowElementCommand(model, true).Execute().Forget();
  Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::RewardInfo);
}

// Inactive children are searched too, so an observer that is hidden now still serves the tooltip
// later. A null object gives an empty list.
std::vector<Ref<IObserverComponent>> ObserversUnder(const Ref<SceneObject>& object) {
  return object ? object->GetComponentsInChildren<IObserverComponent>(Inactive::Include)
                : std::vector<Ref<IObserverComponent>>{};
}

}  // namespace

Task<> OpenBattlePassTasksPopupCommand::Execute(this OpenBattlePassTasksPopupCommand self) {
  const auto season = self._battlePass;
  if (!season) {
    Log::Warning("OpenBattlePassTasksPopupCommand: no running battle pass.");
    co_return;
  }
  // Has to finish before the popup is shown, because its OnShow reads the daily and static lists
  // at once.
  co_await season->InitializeTasks(true);
  auto model = New<BattlePassTasksPopupModel>();
  model->BattlePass = season;
  model->OnCloseClick = [season] {
    Message::BattlePass::ChangeScreen::Publish(season, BattlePassScreenType::Rewards);
    Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::Reward);
  };
  // Not awaited: the command can end while the popup is still opening. SwitchedScreen therefore
  // goes out without waiting, and ChangeScreen follows when the popup is there.
  PublishTasksScreenWhenShown(ShowElementCommand(model, true, self._overrideViewReference).Execute(), season).Forget();
  Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::Tasks);
}

// Time until a static task opens, counted from the season's start. With a delay of 3 days and 30
// hours passed, 42 hours are left; past the opening the result is negative.
TimeSpan BattlePassTasksPopup::GetAvailableInTimeSpan(const IBattlePass& season, const IBattlePassStaticTask& task) {
  return Days(task.DelayDays()) - BattlePassUtility::GetTimePassedFromSeasonStart(season);
}

void BattlePassTasksPopup::OnShow() {
  BaseUiElement::OnShow();
  // Starts with nothing held, so a repeated show does not pile subscriptions or a second timer on
  // the old ones.
  Clear();
  _isLeftByButton = false;
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  // Remembered so that IsPlaceLeft can later tell whether the layer was released while the popup
  // was up.
  _layerReleasesAtShow = elements ? elements->LayerReleases() : 0;
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  // Read before the tasks are updated, because the row models copy it.
  _tokenBigIcon = config && config->SeasonViewOverrider() ? config->SeasonViewOverrider()->TokenBigIcon() : nullptr;
  // The steps below use the season without testing it, so the show stops here when there is none.
  if (!Model()->BattlePass) {
    Log::Warning("BattlePassTasksPopup: shown without a season.");
    return;
  }
  UpdateDailyTasks();
  UpdateStaticTasks();
  UpdateTimers();
  UpdatePremiumState(Model()->BattlePass->IsPremium());
  UpdateScoreRewardsInfo();
  UpdateButtons();
  _disposable += Message::BattlePass::Premium::Toggle::Subscribe(
      this,
      [this](const Message::BattlePass::Premium::Toggle& message) {
        UpdatePremiumState(message.Enabled);
        // The score block goes with the toggle, so the unclaimed rewards are counted again under
        // the new premium state.
        UpdateScoreRewardsInfo();
      },
      0);
  _disposable += Message::BattlePass::Task::Updated::Subscribe(
      this, [this](const Message::BattlePass::Task::Updated&) { OnTasksUpdated(); }, 0);
}

// Closed by a tap beside it or by the back key, the popup leaves the player on the path, as its rewards button does:
// the map is told so, and brings the captain and the path up to the stars earned meanwhile. Closed because the map
// itself is being left, it tells nothing.
Task<> BattlePassTasksPopup::OnPreDestroyElement() {
  co_await BaseUiElement::OnPreDestroyElement();
  // The exchange records the popup as left on this path too. If a button came first, the flag is
  // already set and the callback is not called a second time.
  if (std::exchange(_isLeftByButton, true) || IsPlaceLeft()) co_return;
  if (Model()->OnCloseClick) Model()->OnCloseClick();
}

void BattlePassTasksPopup::OnHide() {
  BaseUiElement::OnHide();
  Clear();
}

// A missing UI service counts as the place being left, so the close callback is not run while the
// services are going away.
bool BattlePassTasksPopup::IsPlaceLeft() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return !elements || elements->LayerReleasedSince(Layer(), _layerReleasesAtShow);
}

// Can run more than once, as it does when quitting is followed by a hide. The subscriptions go
// before the timer, since one of them is on its tick, and the exchange leaves null for the next
// call.
void BattlePassTasksPopup::Clear() {
  _disposable.Clear();
  if (_dailyTaskTimer) std::exchange(_dailyTaskTimer, nullptr)->Release();
}

void BattlePassTasksPopup::UpdateDailyTasks() {
  const auto& tasks = Model()->BattlePass->CurrentDailyTasks();
  // Tasks and slots are paired up to the shorter list: five tasks on three slots fill three, and
  // two tasks leave the third slot's model untouched.
  const size_t count = std::min(tasks.size(), _dailyTaskItems.size());
  for (size_t i = 0; i < count; ++i) UpdateItemModel(tasks[i], _dailyTaskItems[i]);
  // A slot that never had a task has nothing to draw; a column left empty by a season whose stars are all reached
  // says so.
  bool anyShown = false;
  for (const auto& slot : _dailyTaskItems)
    if (slot) {
      SetActive(slot, slot->Model() != nullptr);
      anyShown = anyShown || slot->Model();
    }
  SetActive(_dailyTasksDoneObject, !anyShown && Model()->BattlePass->IsMaxScoreReached());
  // A day's tasks are dealt as this window opens on that day and count only what comes after: what was done before
  // in the day is not theirs, and the note under them says so.
  SetActive(_dailyNoteObject, anyShown);
}

// The first task of a slot creates its model. Later ones are put into that same model, which is
// then asked to update, so the slot's daily flag and token sprite stay as first set.
void BattlePassTasksPopup::UpdateItemModel(const Ref<IBattlePassDailyTask>& task, const Ref<BattlePassTaskItem>& slot) {
  if (!slot) return;
  if (const auto& model = slot->Model()) {
    model->Task = task;
    model->Seen = task->Seen();
    model->UpdateModel();
    return;
  }
  auto model = New<BattlePassTaskItemModel>();
  model->Task = task;
  model->Locked = false;
  model->IsDaily = true;
  // A copy taken before the row is drawn: drawing marks the task itself as seen, while the row's
  // new mark goes by this copy.
  model->Seen = task->Seen();
  model->TokenBigIcon = _tokenBigIcon;
  slot->SetModel(model);
}

// Makes a fresh model for each configured task, open or not, so the list also shows what is still
// to come. Unlike the daily slots, nothing is reused between updates.
void BattlePassTasksPopup::UpdateStaticTasks() {
  const auto& season = Model()->BattlePass;
  const auto& active = season->ActiveStaticTasks();
  const auto& configured = season->Config()->StaticTasks();
  const BattlePassUtility::BattlePassComparer comparer;
  std::vector<Ref<BattlePassTaskItemModel>> models;
  models.reserve(configured.size());
  for (const auto& task : configured) {
    auto model = New<BattlePassTaskItemModel>();
    model->Task = task;
    // Locked means that the comparer finds no equal task among the active ones.
    model->Locked = std::ranges::none_of(active, [&](const auto& open) { return comparer.Equals(open, task); });
    model->IsDaily = false;
    model->Seen = task->Seen();
    // Computes the span at each call, so a locked row's tooltip can count down. Season and task
    // are captured by value and stay alive with the model.
    model->AvailableIn = [season, task] { return GetAvailableInTimeSpan(*season, *task); };
    model->TokenBigIcon = _tokenBigIcon;
    models.push_back(std::move(model));
  }
  // Stable: tasks that compare equal keep the configured order.
  std::vector<size_t> order(models.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The sort gives no promise about equal elements, so the index breaks the tie: if tasks 0 and 2
  // compare equal, 0 still comes before 2. Sorting indexes instead of models is what keeps the
  // configured position at hand.
  std::ranges::sort(order, [&](size_t a, size_t b) {
    const int64_t compared = BattlePassTasksComparer::Instance().Compare(*models[a]->Task, *models[b]->Task);
    return compared < 0 || (compared == 0 && a < b);
  });
  std::vector<Ref<BattlePassTaskItemModel>> sorted;
  sorted.reserve(models.size());
  for (const size_t i : order) sorted.push_back(models[i]);
  models = std::move(sorted);
  if (_staticTasksList && _taskItemPrefab) _staticTasksList->SetData(_taskItemPrefab, models);
  // Open tasks over configured ones, not finished ones: with 4 open out of 10 it shows 4 and 10.
  if (_staticTasksCounter) _staticTasksCounter->SetText(CountText(int(active.size()), int(configured.size())));
}

// A countdown that is not shown takes its box with it: the season's its frame, the daily update's its clock.
void BattlePassTasksPopup::UpdateTimers() {
  const auto& season = Model()->BattlePass;
  // With the top score reached there is nothing left to earn, so neither the season's countdown
  // nor the daily one is shown.
  const bool bindsSeason = !season->IsMaxScoreReached() && season->Timer();
  if (_battlePassTimer) {
    if (bindsSeason)
      _battlePassTimer->Initialize(season->Timer());
    else
      _battlePassTimer->Release();
    SetActive(_battlePassTimer->Owner(), bindsSeason);
  }
  if (season->IsMaxScoreReached()) return ShowDailyUpdate("");
  const auto& daily = season->CurrentDailyTasks();
  const auto interval = BattlePassUtility::GetUpdateInterval(daily);
  // Without daily tasks or a known interval the empty text hides the clock, and no timer is made.
  if (daily.empty() || !interval) return ShowDailyUpdate("");
  ShowDailyUpdate(TimeText(*interval));
  // Created stopped, so that the tick handler is attached before the first tick. An earlier timer
  // is not released here, so Clear has to come before a repeated UpdateTimers, as it does in
  // OnShow.
  _dailyTaskTimer = Timer::Create(GetTickInterval(*interval), Repeat::Yes, AutoStart::No);
  _disposable += _dailyTaskTimer->TickEvent.Subscribe(this, &BattlePassTasksPopup::OnUpdateTimerEvent);
  _dailyTaskTimer->Start();
}

void BattlePassTasksPopup::UpdateDailyTasksText() {
  const auto& daily = Model()->BattlePass->CurrentDailyTasks();
  if (daily.empty()) return;
  const auto interval = BattlePassUtility::GetUpdateInterval(daily);
  // An interval that has run out hides the clock instead of showing zero or a negative time.
  ShowDailyUpdate(interval && *interval > TimeSpan() ? TimeText(*interval) : "");
}

// The text also decides visibility: an empty one switches the clock's object off, any other
// switches it on.
void BattlePassTasksPopup::ShowDailyUpdate(const std::string& text) {
  if (!_dailyUpdateText) return;
  _dailyUpdateText->SetText(text);
  SetActive(_dailyUpdateText->Owner(), !text.empty());
}

void BattlePassTasksPopup::UpdatePremiumState(bool premium) {
  for (const auto& object : _premiumElements) SetActive(object, premium);
  for (const auto& object : _nonPremiumElements) SetActive(object, !premium);
}

void BattlePassTasksPopup::UpdateScoreRewardsInfo() {
  const auto& season = Model()->BattlePass;
  if (_scoreText) _scoreText->SetText(LocalizationUtility::ToGroupedString(season->Score()));
  const auto unclaimed = BattlePassUtility::GetUnclaimedRewards(*season).size();
  SetActive(_unclaimedRewardNotification, unclaimed > 0);
  if (_unclaimedRewardsText) _unclaimedRewardsText->SetText(std::to_string(unclaimed));
}

// Redraws the rows and the daily text but leaves the running daily timer as it is.
void BattlePassTasksPopup::OnTasksUpdated() {
  UpdateDailyTasks();
  UpdateDailyTasksText();
  UpdateStaticTasks();
}

void BattlePassTasksPopup::UpdateButtons() {
  // Three ways out of the tasks: close and home leave the whole season map, help and score open
  // the instructions, and the rewards button goes back to the path.
  for (const auto& button : {_closeButton, _homeButton})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &BattlePassTasksPopup::QuitBattlePass);
  for (const auto& button : {_helpButton, _scoreButton})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &BattlePassTasksPopup::OnHelpClick);
  if (_rewardsButton) EngineEvents() += _rewardsButton->OnClick.Subscribe(this, &BattlePassTasksPopup::OnCloseClick);
}

void BattlePassTasksPopup::QuitBattlePass() {
  // Set before the location begins to close, so that OnPreDestroyElement does not announce a
  // return to the rewards on a map that is being left.
  _isLeftByButton = true;
  Clear();
  // Bound to the session's token and not to the popup, which may be gone before the location has
  // finished closing.
  CloseBattlePassLocationCommand().Execute().WithToken(Session::Token()).Forget();
}

void BattlePassTasksPopup::OnHelpClick() { ShowInstructions(Model()->BattlePass); }

void BattlePassTasksPopup::OnCloseClick() {
  // Further clicks do nothing. The flag also tells OnPreDestroyElement, after the Hide below, that
  // the callback has already run.
  if (std::exchange(_isLeftByButton, true)) return;
  if (Model()->OnCloseClick) Model()->OnCloseClick();
  Hide();
}

void BattlePassTaskItem::OnAwake() {
  BaseUiElement::OnAwake();
  // The full width has to be read before any progress is drawn. UpdateTask narrows this same rect,
  // so a later reading would take a partly filled bar for the whole.
  if (_progressImage) _progressImageWidth = _progressImage->SizeDelta().X;
}

Task<> BattlePassTaskItem::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  UpdateTask();
  SetupCheat();
}

void BattlePassTaskItem::OnModelUpdated() { UpdateTask(); }

Task<> BattlePassTaskItem::OnDestroyElement() {
  co_await BaseUiElement::OnDestroyElement();
  DisposeTooltip();
}

void BattlePassTaskItem::DisposeTooltip() {
  if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
}

void BattlePassTaskItem::UpdateTask() {
  // Each redraw makes a tooltip for the state it finds, so the last one goes first, even if there
  // turns out to be no task to draw.
  DisposeTooltip();
  const auto& model = Model();
  if (!model || !model->Task) return;
  const auto& task = model->Task;
  const bool locked = model->Locked;
  if (_tokenIcon) _tokenIcon->SetSprite(model->TokenBigIcon);

  // A task done while the player looked elsewhere is collected where it is seen.
  if (task->IsWaiting()) {
    // Completed before the state objects are set, so the lines below already read the task's new
    // state. The score effect starts at the token icon, or at the row itself if there is no icon.
    task->Complete();
    const Vector3 from = _tokenIcon ? _tokenIcon->Owner()->Position() : Owner()->Position();
    EffectUtility::CreateBattlePassScoreEffectsOverlay(from, task->Score(), 0.1f);
    if (_completeClip.IsSet()) PlayEffectCommand{.Clip = _completeClip}.Execute().Forget();
  }

  SetActive(_completeStateObject, !locked && task->Completed());
  // On for an unlocked task whether done or not; the observers of the row's task tooltip are
  // looked up under this object.
  SetActive(_incompleteStateObject, !locked);
  SetActive(_lockedObject, locked);
  SetActive(_newMark, !task->Completed() && !locked && !model->Seen);
  // A locked row offers just the time until it opens. It returns before the task is marked seen,
  // so the new mark can still appear once the task is open.
  if (locked) {
    CreateAvailabilityTooltip();
    return;
  }

  if (_scoreText) _scoreText->SetText(LocalizationUtility::ToGroupedString(task->Score()));
  const int required = task->RequiredCount();
  // Capped at the requirement, so 12 done out of 10 reads as 10 of 10 and the bar does not grow
  // past its full width.
  const int count = std::min(task->CurrentCount(), required);
  if (_countText) _countText->SetText(CountText(count, required));
  if (_progressImage) {
    // A requirement of zero gives an empty bar instead of a division by zero. With 3 of 12 and a
    // full width of 200, the bar is 50 wide.
    const float fraction = required > 0 ? float(count) / float(required) : 0.f;
    _progressImage->SetSizeDelta({_progressImageWidth * fraction, _progressImage->SizeDelta().Y});
  }

  const bool spend = task->Type() == SPEND_CONSUMABLES_TYPE;
  // The sprite arrives later, while the lines below already choose which of the two images is
  // visible.
  LoadIcon(task, spend ? _spendIcon : _icon).Forget();
  SetActive(_icon, !spend);
  SetActive(_spendIcon, spend);
  SetActive(_spendConsumablesObject, spend);

  CreateTooltip(task->Type(), required);

  if (!task->Seen()) {
    // Comes after the new mark was decided from the model's copy, so the mark stays for this
    // viewing and goes when the flag is next copied into a model.
    task->SetSeen(true);
    // Not the Updated message the popup listens to, so marking a row as seen does not by itself
    // make the popup redraw its rows.
    Message::BattlePass::Task::UpdatedSpecific::Publish(task, model->IsDaily, false);
  }
}

void BattlePassTaskItem::CreateTooltip(const std::string& taskType, int requiredCount) {
  auto tooltip = New<ConsumableTooltipModel>();
  tooltip->Title = Global::Localization::Masks::GetKey(Global::Localization::Masks::BATTLE_PASS_TASK_TITLE, taskType);
  // The key depends on the task's type and on the count, so the wording can take the form that the
  // number needs.
  tooltip->Description = LocalizationUtility::CountedKey(
      Global::Localization::Masks::GetKey(Global::Localization::Masks::BATTLE_PASS_TASK_DESCRIPTION, taskType),
      requiredCount);
  tooltip->DescriptionTags = {LocalizationTag(_requiredCountKey, LocalizationUtility::ToGroupedString(requiredCount)),
                              GoodTag(requiredCount)};
  // The row names its task with the same words, so that the list reads without a tap on each row.
  if (_descriptionText) {
    // The tags are added before the key is set, so that the text is not resolved without its count
    // and good.
    _descriptionText->AddContextTag(
        LocalizationTag(_requiredCountKey, LocalizationUtility::ToGroupedString(requiredCount)));
    _descriptionText->AddContextTag(GoodTag(requiredCount));
    _descriptionText->SetLocalizationKey(tooltip->Description);
  }
  tooltip->TargetRectTransform = GetRect();
  tooltip->ObserverComponents = ObserversUnder(_incompleteStateObject);
  tooltip->InteractionType = UIInteractionType::PointerClick;
  _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip, AssetReference{}, _tooltipLifetime);
}

// A task about one good names it in its words, in the language shown when they are drawn and in the form for the
// count asked for; the icon alone does not say which of the crops it is.
LocalizationTag BattlePassTaskItem::GoodTag(int requiredCount) const {
  // A task of another kind, or one that names no good, gives a tag that resolves to an empty
  // string.
  const auto task = Model() ? As<BaseBattlePassConsumableTask>(Model()->Task) : nullptr;
  const std::optional<std::string> good = task ? task->Consumable() : std::nullopt;
  // Captures copies of the good and the count, not the row, so the tag may outlive the row and
  // still be resolved.
  return LocalizationTag(GOOD_KEY, [good, requiredCount] {
    return good ? LocalizationUtility::Localize(ConsumableUtility::CountedNameKey(*good, requiredCount))
                : std::string();
  });
}

void BattlePassTaskItem::CreateAvailabilityTooltip() {
  auto tooltip = New<InfoTooltipModel>();
  tooltip->ObserverComponents = ObserversUnder(_lockedObject);
  tooltip->TargetRectTransform = GetRect();
  // A weak reference, because the row holds the presenter made from this model; a strong one could
  // close a ring that keeps the row alive. Once the row is gone the text is empty.
  tooltip->DescriptionText = [self = Weak<BattlePassTaskItem>(this)] {
    const auto item = self.Lock();
    return item ? item->GetTimedDescription() : std::string();
  };
  tooltip->IsUpdatable = true;
  // Taken once, as the tooltip is made, while the description asks for the remaining time again at
  // each call.
  tooltip->EndTime = Model()->AvailableIn ? Model()->AvailableIn() : TimeSpan();
  tooltip->InteractionType = UIInteractionType::PointerClick;
  _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip, _availabilityTooltip, _tooltipLifetime);
}

std::string BattlePassTaskItem::GetTimedDescription() const {
  const TimeSpan left = Model() && Model()->AvailableIn ? Model()->AvailableIn() : TimeSpan();
  return LocalizationUtility::LocalizeWithTag(_availableInKey, "time", TimeText(left));
}

void BattlePassTaskItem::SetupCheat() {
  if (!_addScoreCheatButton) return;
  // The session's settings decide whether the button exists for the player; when it is off, the
  // button is hidden and gets no handler.
  const bool enabled = SessionInfoContainer::Current().BattlePassAddScoreButtonEnabled;
  SetActive(_addScoreCheatButton, enabled);
  if (!enabled) return;
  EngineEvents() += _addScoreCheatButton->OnClick.Subscribe(this, [this] {
    const auto& task = Model() ? Model()->Task : nullptr;
    if (!task) return;
    // Adds a fifth of the requirement, rounded up: 12 gives 2.4 and so 3. Rounding down would add
    // nothing to a task that needs fewer than 5.
    task->AddScore(int(std::ceil(task->RequiredCount() * 0.2)));
    // Redraws at once, and this same pass collects the task if the added score has left it
    // waiting.
    UpdateTask();
  });
}

// Season and config are looked up again at each show, and a click uses what was found then.
// Without an active module both become null, so nothing is kept from an earlier season.
void BattlePassTasksUiElement::OnShow() {
  SimpleUiElement::OnShow();
  const auto module = BattlePassLocation::ActiveModule();
  _battlePass = module ? module->BattlePass() : nullptr;
  _config = module ? module->LocationEventConfig() : nullptr;
}

Task<> BattlePassTasksUiElement::OnCreateElement() {
  co_await SimpleUiElement::OnCreateElement();
  if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &BattlePassTasksUiElement::OnClick);
}

void BattlePassTasksUiElement::OnClick() {
  if (!_battlePass) {
    Log::Warning("BattlePassTasksUiElement: no running battle pass.");
    return;
  }
  const auto overrider = _config ? _config->SeasonViewOverrider() : nullptr;
  OpenBattlePassTasksPopupCommand(_battlePass, overrider ? overrider->TaskPopup() : AssetReference{})
      .Execute()
      .Forget();
}

}  // namespace Tidewell
