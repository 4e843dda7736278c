/*
 * Lists a boat's regatta tasks, shows the details of the selected one, and lets the player take,
 * remove, hurry or buy tasks. LoadTasks wraps the boat's tasks in fresh item models and sorts them
 * into new, in-progress and journal lists; list entries draw those models and report clicks
 * through the callback the board put in them. The board and its entries share state only through
 * the model: the entry writes Locked and Selected, and the board fires UnSelectedEvent and
 * UpdateVisualEvent. Taking, removing or hurrying a task hides the details, waits for the
 * provider, then runs LoadTasks again, so no model should be kept across a load.
 */
#include <algorithm>

#include "base/async/busy_flag.h"
#include "base/containers/stable_sort.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_configs.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/regatta/ui/tasks/regatta_task_icon.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_keys_trait.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_helpers.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

// Judged against the present time, so the answer can change while the task itself does not. That
// is why both the list entry and the board run a timer to StartTime and ask again when it
// completes.
bool IsRemoved(const Ref<RegattaTask>& task) { return !RegattaExtension::IsNotCanceled(task, ITimeService::Now()); }

// Built from the task's type alone, so two tasks of one type share a title and differ only in
// their description's tags.
std::string TaskTitleKey(const Ref<RegattaTask>& task) {
  return Global::Localization::Masks::GetKey(Global::Localization::Masks::REGATTA_TASK_TYPE, task->Type());
}
std::string TaskDescriptionKey(const Ref<RegattaTask>& task) {
  return Global::Localization::Masks::GetKey(Global::Localization::Masks::REGATTA_TASK_DESCRIPTION, task->Type());
}

// The task's sentence, with how many and, for a task on one good, that good by name in its form for that count.
void ShowTaskDescription(TextTarget& text, const Ref<RegattaTask>& task) {
  // The key is set first, the tags are added to it, and the refresh comes last so that the
  // sentence is written with both tags. With Number 5, "num" is "5" and the good's name takes its
  // form for five. Without a good, "item" is still given, as an empty string.
  text.SetLocalizationKey(TaskDescriptionKey(task));
  text.AddContextTag({"num", Format("{0}", task->Number())});
  const auto& good = task->ConsumableConfig();
  text.AddContextTag(
      {"item", good ? LocalizationUtility::Localize(ConsumableUtility::CountedNameKey(good->Uid(), task->Number()))
                    : std::string()});
  text.RefreshLocalization();
}

// What a locked task needs: the item by name, or, when no item is known to serve it, that the island cannot do it yet.
constexpr char REQUIRED_ITEM_KEY[] = "popup.regatta_tasks.required_item";
constexpr char UNKNOWN_NEED_KEY[] = "popup.regatta_tasks.cannot_yet";

// The name of the item that a locked task needs, in the player's language; empty when none is known.
std::string RequiredItemName(const Ref<RegattaTask>& task, const Ref<IRegattaProvider>& provider) {
  // Three steps lead to a name: the task's config, the item which that config finds among the
  // participating tasks' assets, and the item's translated name. If either of the first two is
  // missing the result is empty, and callers switch from REQUIRED_ITEM_KEY to UNKNOWN_NEED_KEY.
  const auto& config = task->RegattaTaskConfig();
  if (!config) return {};
  const auto item = config->TryGetLocationItemConfigByTask(provider->AssetsConfig()->ParticipateTasks(), task);
  if (!item) return {};
  return LocalizationUtility::Localize(TownItemNameKey(item, item->Uid()));
}

}  // namespace

// A task of the board's new or in-progress list.
class RegattaTaskItem final : public BaseUiElement<RegattaTaskItemModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    Init();
  }

  // Without a model or a task the entry stays undrawn and subscribes to nothing. The later methods
  // read Model()->Task unchecked and count on this return.
  void Init() {
    const auto model = Model();
    if (!model || !model->Task) return;
    const auto& task = model->Task;
    const auto& config = task->RegattaTaskConfig();
    // Worked out once, when the entry is created, and kept on the model because the board reads it
    // to choose between its take and gray buttons. A task held by a neighbour does not count as
    // locked, whatever the config says.
    model->Locked = !task->IsNeighborAssignee() && config && config->IsLocked(task);
    _modelEvents += model->UnSelectedEvent.Subscribe(this, [this] { Selected(false); });
    _modelEvents += model->UpdateVisualEvent.Subscribe(this, &RegattaTaskItem::UpdateStage);
    EngineEvents() += _button->OnClick.Subscribe(this, &RegattaTaskItem::OnClick);
    // Draws the mark that the model already carries, so an entry built anew for a marked model
    // does not start out unmarked.
    Selected(model->Selected);
    _textCountTokens->SetText(Format("{0}", task->Tokens()));
    _textCountScore->SetText(Format("{0}", task->Score()));
    SetActive(_lockedEffect, model->Locked);
    ShowRegattaTaskIcon(task, _icon, _marketBackground);
    UpdateStage();
    // Runs only for locked tasks, so for the others _tooltipPresenter stays null. OnClick checks
    // for that.
    if (model->Locked) InitializeTooltip();
  }

  // Writes the mark to the model as well as the screen, since the board finds marked entries by
  // model->Selected. A neighbour's task can be clicked for its details but takes no mark. The two
  // effects exclude each other: red means the task lasts longer than the regatta had left when the
  // board loaded, for example eight hours with five to go.
  void Selected(bool selected) {
    const auto& model = Model();
    if (model->Task->IsNeighborAssignee()) {
      model->Selected = false;
      SetActive(_redEffect, false);
      SetActive(_selectedEffect, false);
      return;
    }
    model->Selected = selected;
    SetActive(_redEffect, selected && model->IsHalfTime);
    SetActive(_selectedEffect, selected && !model->IsHalfTime);
  }

  // Can run many times, from Init, from UpdateVisualEvent and from the timer, so it turns all four
  // looks off before it chooses one.
  void UpdateStage() {
    for (const auto& look : {_stateRemoved, _stateOpen, _takenNeighborContainer, _takenNeighborEffect})
      SetActive(look, false);
    const auto& task = Model()->Task;
    if (IsRemoved(task)) {
      SetActive(_stateRemoved, true);
      // A repeated call while the task is still removed would otherwise leave the earlier timer
      // and its subscription running beside the new one.
      TryReleaseTimer();
      _timerSpeedUp = Timer::Create(task->StartTime());
      // Once StartTime is reached the entry draws itself again, and IsRemoved decides afresh
      // between the removed and the open look.
      _timerEvents += _timerSpeedUp->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) {
        TryReleaseTimer();
        UpdateStage();
      });
      return;
    }
    SetActive(_stateOpen, true);
    // The open look shows at once; the neighbour's container and effect follow when the lookup of
    // the player has ended.
    if (task->IsNeighborAssignee()) UpdateNeighborAssigneeState(Token()).Forget();
  }

  // Holds a reference to the entry, since the list may drop it during the wait. When the player is
  // not found, the task is still shown as taken and the name's text is left as it was.
  Task<> UpdateNeighborAssigneeState(CancellationToken token) {
    const Ref<RegattaTaskItem> self(this);
    const auto people = Session::Service::TryGet<IPeopleService>();
    if (!people) co_return;
    const auto player = co_await people->GetPlayerAsync(Model()->Task->Assignee()).WithToken(token);
    SetActive(_takenNeighborContainer, true);
    SetActive(_takenNeighborEffect, true);
    if (player && _takenNeighborText) _takenNeighborText->SetText(player->FirstName().value_or(std::string()));
  }

  // A removed task gets no tooltip, even when locked. The "item" tag goes only with
  // REQUIRED_ITEM_KEY, the text that names an item; the other text stands without tags.
  void InitializeTooltip() {
    const auto& task = Model()->Task;
    if (IsRemoved(task)) return;
    const std::string name = RequiredItemName(task, Model()->RegattaProvider);
    const auto tooltip = New<ConsumableTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    tooltip->Title = "popup.regatta_tasks.locked_tooltip";
    tooltip->Description = name.empty() ? UNKNOWN_NEED_KEY : REQUIRED_ITEM_KEY;
    if (!name.empty()) tooltip->DescriptionTags = {LocalizationTag("item", name)};
    tooltip->Offset = _tooltipOffset;
    _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip);
  }

  void OnClick() {
    const auto model = Model();
    // The board must be told before this entry marks itself: its handler unselects every new or
    // in-progress entry whose model is marked, and would take off a mark set earlier. A locked
    // task still gets its details shown on the board, but ends here with a tooltip, no mark and no
    // TASK_SELECTED event.
    if (model->ItemClickEvent) model->ItemClickEvent(model);
    if (model->Locked) {
      if (_tooltipPresenter) _tooltipPresenter->ShowTarget();
      return;
    }
    Selected(true);
    Message::Other::Event::Publish(std::string("RegattaEvent.TASK_SELECTED"));
  }

  // Used before a restart, on completion and on destruction, so it accepts that there may be no
  // timer. The field is emptied before Release is called, so nothing finds the released timer
  // through it.
  void TryReleaseTimer() {
    _timerEvents.Clear();
    if (_timerSpeedUp) std::exchange(_timerSpeedUp, nullptr)->Release();
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    // The board's lists hold the model too, so it can outlive this entry; its events must not go
    // on calling an entry that is gone.
    _modelEvents.Clear();
    if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
    TryReleaseTimer();
  }

  Ref<TextTarget> _textCountTokens;
  Ref<TextTarget> _textCountScore;
  Ref<SceneObject> _selectedEffect;
  Ref<SceneObject> _redEffect;
  Ref<SceneObject> _lockedEffect;
  Ref<SceneObject> _takenNeighborEffect;
  Ref<SceneObject> _takenNeighborContainer;
  Ref<TextTarget> _takenNeighborText;
  Ref<Image> _icon;
  Ref<Image> _marketBackground;
  Ref<Button> _button;
  Ref<SceneObject> _stateOpen;
  Ref<SceneObject> _stateRemoved;
  float _tooltipOffset = -10;

  Ref<LayoutTooltipPresenter> _tooltipPresenter;
  // Exists only while the task is removed, and runs to the task's StartTime.
  Ref<Timer> _timerSpeedUp;
  Subscriptions _timerEvents;
  Subscriptions _modelEvents;

  STORED(RegattaTaskItem, BaseUiElement, _textCountTokens, _textCountScore, _selectedEffect, _redEffect, _lockedEffect,
         _takenNeighborEffect, _takenNeighborContainer, _takenNeighborText, _icon, _marketBackground, _button,
         _stateOpen, _stateRemoved, _tooltipOffset);
};

// A task of the player's journal: what it asked, and whether it is running, done, given up or failed.
class RegattaTaskItemJournal final : public BaseUiElement<RegattaTaskItemModel> {
  // Subscribes on show, and OnHide clears the model's events, so an entry that is shown again does
  // not react twice to one event.
  void OnShow() override {
    BaseUiElement::OnShow();
    Init();
    EngineEvents() += _button->OnClick.Subscribe(this, &RegattaTaskItemJournal::OnClick);
  }

  void OnHide() override { _modelEvents.Clear(); }

  void Init() {
    const auto model = Model();
    if (!model || !model->Task) return;
    const auto& task = model->Task;
    _textScoreTokens->SetText(Format("{0}", task->Score()));
    ShowRegattaTaskIcon(task, _icon, _marketBackground);
    _textTitle->SetLocalizationKey(TaskTitleKey(task));
    // Written before UpdateVisualElements, which replaces this sentence when the task was canceled
    // or failed. In the other order the reason would be overwritten by the description.
    ShowTaskDescription(*_textCount, task);
    // The player's own running task is shown by a list entry too: each entry keeps its own refresh on the model.
    _modelEvents += model->UpdateVisualEvent.Subscribe(this, &RegattaTaskItemJournal::UpdateVisualElements);
    // A journal entry has no selection mark to take off, so being unselected only draws its state
    // again.
    _modelEvents += model->UnSelectedEvent.Subscribe(this, &RegattaTaskItemJournal::UpdateVisualElements);
    UpdateVisualElements();
  }

  // Draws from the task's present state, after turning every look off. Canceled and failed share
  // the background and differ by icon and text; idle and inactive get no look. The description is
  // not put back here, only in Init.
  void UpdateVisualElements() {
    for (const auto& look : {_iconStatusSuccess, _iconStatusRemove, _iconStatusFail, _backgroundSuccess,
                             _backgroundProgress, _backgroundFail})
      SetActive(look, false);
    switch (Model()->Task->State()) {
      case RegattaTaskState::StateActive:
        SetActive(_backgroundProgress, true);
        break;
      case RegattaTaskState::StateComplete:
        SetActive(_iconStatusSuccess, true);
        SetActive(_backgroundSuccess, true);
        break;
      case RegattaTaskState::StateCanceled:
        SetActive(_iconStatusRemove, true);
        SetActive(_backgroundFail, true);
        // A task that no longer runs says why under its name, in place of what it asked.
        _textCount->SetLocalizationKey("popup.regatta_tasks.journal_removed");
        break;
      case RegattaTaskState::StateFailed:
        SetActive(_iconStatusFail, true);
        SetActive(_backgroundFail, true);
        _textCount->SetLocalizationKey("popup.regatta_tasks.journal_failed");
        break;
      default:
        break;
    }
  }

  void OnClick() {
    const auto model = Model();
    // Clicks on finished entries do nothing. The running task's model is also in the in-progress
    // list, so its click selects the same model on the board.
    if (model->Task->State() == RegattaTaskState::StateActive && model->ItemClickEvent) model->ItemClickEvent(model);
  }

  Ref<TextTarget> _textScoreTokens;
  Ref<Image> _icon;
  Ref<Image> _marketBackground;
  Ref<SceneObject> _iconStatusSuccess;
  Ref<SceneObject> _iconStatusRemove;
  Ref<SceneObject> _iconStatusFail;
  Ref<SceneObject> _backgroundSuccess;
  Ref<SceneObject> _backgroundProgress;
  Ref<SceneObject> _backgroundFail;
  Ref<TextTarget> _textTitle;
  Ref<TextTarget> _textCount;
  Ref<Button> _button;
  Subscriptions _modelEvents;

  STORED(RegattaTaskItemJournal, BaseUiElement, _textScoreTokens, _icon, _marketBackground, _iconStatusSuccess,
         _iconStatusRemove, _iconStatusFail, _backgroundSuccess, _backgroundProgress, _backgroundFail, _textTitle,
         _textCount, _button);
};

// The boat's tasks: new ones, those in progress and the player's journal, with the details of the selected task and
// what can be done with it.
class RegattaTabsTask final : public BaseUiElement<RegattaTabsTaskModel> {
  // Shows only the loading sign until LoadTasks has an answer. The click callback has to be bound
  // before LoadTasks starts, because each model made there gets its own copy.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    SetActive(_loading, true);
    SetActive(_taskCounterContainer, false);
    SetActive(_taskContainer, false);
    _itemClickEvent = Bind(this, [this](Ref<RegattaTaskItemModel> model) { OnItemClicked(std::move(model)).Forget(); });
    _neighborhoodService = Session::Service::TryGet<INeighborhoodService>();
    EngineEvents() += _buttonTaskRemove->OnClick.Subscribe(this, [this] { OnClickRemoveTask().Forget(); });
    EngineEvents() += _buttonTaskTake->OnClick.Subscribe(this, &RegattaTabsTask::OnClickTakeTask);
    EngineEvents() += _buttonStatistics->OnClick.Subscribe(this, &RegattaTabsTask::OnClickStatistics);
    EngineEvents() += _buttonTaskTakeGray->OnClick.Subscribe(this, &RegattaTabsTask::OnClickTakeLockedTask);
    _confirmButtonBuyTask->OnPressed = Bind(this, [this] { BuyTask().Forget(); });
    _confirmButtonSpeedUp->OnPressed = Bind(this, &RegattaTabsTask::OnClickSpeedUp);
    UpdateBuyTaskPrice();
    LoadTasks(Token()).Forget();
    _disposable = Message::Regatta::FailedTask::Subscribe(this, [this](const auto&) { OnFailedTask(); });
  }

  const Ref<IRegattaProvider>& Provider() const { return Model()->RegattaProvider; }
  // Means the player's own current task, not one that somebody else on the boat is doing.
  bool ThereIsTask() const { return Provider()->CurrentTask() != nullptr; }

  void UpdateBuyTaskPrice() {
    _textButtonBuyTaskPrice->SetText(Format("{0}", RegattaExtension::GetBuyTaskPrice(Provider()->Config())));
  }

  // Runs when the board opens and after each take, removal, speed-up or failure. It makes new
  // models every time, so a selection from before belongs to lists that are about to be replaced:
  // it becomes the player's running task if one is found in progress, or none when the player has
  // no current task.
  Task<> LoadTasks(CancellationToken token) {
    const Ref<RegattaTabsTask> self(this);
    // The boat, the regatta and the current task are read after this wait, so they show what the
    // provider knows once the status has come.
    co_await Provider()->GetRegattaStatus().WithToken(token);
    SetActive(_loading, false);
    SetActive(_taskCounterContainer, true);
    SetActive(_taskContainer, true);
    // Filled as locals and moved into the members together further down, so the board keeps its
    // old lists whole during the wait for the token config.
    std::vector<Ref<RegattaTaskItemModel>> newOrders, progressOrders, journalOrders;
    _regattaTokens = co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig().WithToken(token);
    const auto boat = Provider()->GetSelfRegattaBoat();
    const auto info = Provider()->GetCurrentRegattaInfo();
    // With no regatta or no end timer the time left is zero, and every task with a duration above
    // zero is then marked as too long.
    const TimeSpan timeLeft = info && info->EndTimer() ? info->EndTimer()->TimeLeft() : TimeSpan::zero();
    for (const auto& task : boat ? boat->Tasks() : std::vector<Ref<RegattaTask>>{}) {
      if (!task) continue;
      const auto model = New<RegattaTaskItemModel>();
      model->Task = task;
      model->ItemClickEvent = _itemClickEvent;
      model->RegattaProvider = Provider();
      // The comparison is strict: with four hours left, a six-hour task is marked and a four-hour
      // one is not. The value is taken at load and does not follow the clock afterwards.
      model->IsHalfTime = task->Duration() > timeLeft;
      const bool others = task->IsNeighborAssignee();
      // The player's running task goes into both the in-progress list and the journal as one
      // shared model, so an event on it reaches both entries. A neighbour's running task is only
      // in progress, and a neighbour's finished ones are listed nowhere.
      switch (task->State()) {
        case RegattaTaskState::StateIdle:
        case RegattaTaskState::StateInactive:
          newOrders.push_back(model);
          break;
        case RegattaTaskState::StateActive:
          progressOrders.push_back(model);
          if (!others) journalOrders.push_back(model);
          break;
        case RegattaTaskState::StateComplete:
        case RegattaTaskState::StateFailed:
          if (!others) journalOrders.push_back(model);
          break;
        case RegattaTaskState::StateCanceled:
          // A task canceled with no assignee was nobody's, so it is not part of the player's
          // journal.
          if (!task->Assignee().empty() && !others) journalOrders.push_back(model);
          break;
      }
    }
    _newOrders = std::move(newOrders);
    _progressOrders = std::move(progressOrders);
    _journalOrders = std::move(journalOrders);
    if (const auto current = Provider()->CurrentTask()) {
      const auto& tasks = boat ? boat->Tasks() : std::vector<Ref<RegattaTask>>{};
      // Uid and assignment time must both match. A boat task with the same uid but another
      // AssignedTime does not count as the player's current one, and the assignment is then
      // canceled.
      const bool known = std::ranges::any_of(tasks, [&](const Ref<RegattaTask>& task) {
        return task && task->Uid() == current->Uid() && task->AssignedTime() == current->AssignedTime();
      });
      if (!known) {
        Log::Error("[Regatta] RegattaTabsTask not closed task from the future (time rewind cheat)");
        Provider()->CancelAssignedTask(current->Uid()).Forget();
        co_return;
      }
      const auto own = std::ranges::find_if(_progressOrders,
                                            [&](const auto& model) { return model->Task->Uid() == current->Uid(); });
      if (own != _progressOrders.end()) {
        // Selecting comes before StartEndTimer, which reads the selection. On a first load the
        // details briefly get the full duration, and StartEndTimer then writes the time really
        // left over it.
        OnItemClicked(*own).Forget();
        StartEndTimer();
        if (_scrollRect && _listTargetProgressOrders)
          ScrollToTarget(_scrollRect, _listTargetProgressOrders->GetRect(), 0).Forget();
      }
    } else {
      // The old selection points to a model that the new lists no longer hold.
      _selectedItemModel = nullptr;
    }
    UpdateTargetLists();
    // The board lists its tasks now, each in its place: a lesson can point at them.
    Message::Other::Event::Publish(std::string("RegattaEvent.TASKS_SHOWN"));
  }

  void UpdateTargetLists() {
    // The load that leads here has waited on the provider, and the board's objects may have been
    // destroyed by then.
    if (!Alive(_borderActiveTask)) return;
    // Lowest score first: 30, 10, 20 become 10, 20, 30. The sort is stable, so tasks with equal
    // scores keep the boat's order.
    StableSortBy(_newOrders, [](const auto& model) { return model->Task->Score(); });
    UpdateJournal(Token()).Forget();
    SetActive(_borderActiveTask, !_progressOrders.empty());
    _listTargetNewOrders->SetData(_itemTemplate, _newOrders);
    _listTargetProgressOrders->SetData(_itemTemplate, _progressOrders);
    UpdateState();
  }

  // Empties the journal, lets a frame pass, sorts, lets another pass and only then fills the list.
  // UpdateVisualEvent is fired at the end so that each entry draws its task's state; for the
  // running task this also redraws its in-progress entry.
  Task<> UpdateJournal(CancellationToken token) {
    const Ref<RegattaTabsTask> self(this);
    _listTargetJournal->SetData(_journalItemTemplate, std::vector<Ref<RegattaTaskItemModel>>{});
    co_await NextFrame(token);
    // The sort key is the distance from the greatest date, which turns an ascending sort into
    // newest first: a task taken at 12:00 has a smaller key than one taken at 10:00. With an empty
    // journal the border is left as it is.
    if (!_journalOrders.empty()) {
      if (!Alive(_borderJournal)) co_return;
      SetActive(_borderJournal, true);
      // The latest taken first.
      StableSortBy(_journalOrders, [](const auto& model) { return DateTime::Max() - model->Task->AssignedTime(); });
    }
    co_await NextFrame(token);
    _listTargetJournal->SetData(_journalItemTemplate, _journalOrders);
    for (const auto& model : _journalOrders) model->UpdateVisualEvent.Invoke();
  }

  // Clears the board while the provider is at work. Callers turn on _loading beside it and then
  // run LoadTasks, which brings the two containers back, while UpdateState picks the state to
  // show.
  void HideElements() {
    for (const auto& state : {_stateRemoveTask, _stateOpenTask, _stateEndsTask, _stateNoSelectTaskTask,
                              _taskCounterContainer, _taskContainer})
      SetActive(state, false);
  }

  // Exactly one of the four states ends up visible, and the order of the checks is their priority:
  // no tasks left, nothing selected, selected task removed, selected task open.
  void UpdateState() {
    for (const auto& state : {_stateEndsTask, _stateOpenTask, _stateNoSelectTaskTask, _stateRemoveTask})
      SetActive(state, false);
    const auto boat = Provider()->GetSelfRegattaBoat();
    const int limit = Provider()->TaskLimit();
    // Without a boat the count is zero, which leads to the "ends" state unless the player still
    // has a task.
    const int left = boat ? RegattaExtension::GetLeftTaskCount(boat->Tasks(), limit) : 0;
    _textCountTasks->SetText(Format("{0}/{1}", left, limit));
    // Having a current task holds this state back. A player at 0/10 whose last task is still
    // running can go on seeing its details.
    if (left == 0 && !ThereIsTask()) return SetActive(_stateEndsTask, true);
    if (!_selectedItemModel) return SetActive(_stateNoSelectTaskTask, true);
    const auto& task = _selectedItemModel->Task;
    if (IsRemoved(task)) {
      SetActive(_stateRemoveTask, true);
      _textButtonSpeedUpPrice->SetText(Format("{0}", Provider()->GetSpeedupCost(task->Uid())));
      return UpdateSpeedUpTimer();
    }
    SetActive(_stateOpenTask, true);
  }

  // The timer belongs to the selected task, so each call drops the previous one and makes another.
  // On completion UpdateState asks IsRemoved again and can move on to the open state.
  void UpdateSpeedUpTimer() {
    _speedUpEvents.Clear();
    if (_timerSpeedUp) std::exchange(_timerSpeedUp, nullptr)->Release();
    _timerSpeedUp = Timer::Create(_selectedItemModel->Task->StartTime());
    _speedUpEvents += _timerSpeedUp->TickEvent.Subscribe(this, &RegattaTabsTask::OnTickSpeedUp);
    _speedUpEvents += _timerSpeedUp->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { UpdateState(); });
    // Writes the text now, so that the previous task's time does not stand there until the first
    // tick.
    OnTickSpeedUp();
  }

  void OnTickSpeedUp() {
    if (!_timerSpeedUp) return;
    std::string text = LocalizationUtility::Durations().ToTimeStringLocalized(_timerSpeedUp->TimeLeft());
    // Lowers the text byte by byte, "2H 5M" to "2h 5m". The parameter is an unsigned char because
    // tolower is undefined for negative values, which bytes above 127 would be as a signed char.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _textTimerSpeedUp->SetText(text);
  }

  Task<> OnItemClicked(Ref<RegattaTaskItemModel> model) {
    const Ref<RegattaTabsTask> self(this);
    // Everything is turned off first, so each early return below leaves just the buttons it turned
    // on itself.
    for (const auto& button : {_buttonTaskRemove, _buttonTaskTake, _buttonTaskTakeGray}) SetActive(button, false);
    SetActive(_textTaskHeld, false);
    _selectedItemModel = model;
    const auto task = model->Task;
    SetTaskTimerText(model);
    _textTaskScore->SetText(Format("{0}", task->Score()));
    _textTaskTokens->SetText(Format("{0}", task->Tokens()));
    _textTaskType->SetLocalizationKey(TaskTitleKey(task));
    ShowTaskDescription(*_textTaskDescription, task);
    // Takes the last task's picture away before the new icon is asked for.
    _iconTask->SetSprite(_defaultImage);
    ShowRegattaTaskIcon(task, _iconTask, _background);
    _textTaskCount->SetText(LocalizationUtility::ToTimesString(task->Number()));
    CreateTooltip(task->ConsumableConfig(), _iconTask->GetRect(), Token()).Forget();
    // Each marked entry answers the event with Selected(false), which also clears the mark on its
    // model. The journal is not searched, as its entries carry no marks.
    for (const auto* list : {&_newOrders, &_progressOrders})
      for (const auto& entry : *list)
        if (entry->Selected) entry->UnSelectedEvent.Invoke();
    UpdateState();
    if (task->IsNeighborAssignee()) co_return;
    // The take button serves the running task too, relabelled to "go"; OnClickTakeTask tells the
    // two uses apart by the task's state.
    if (task->State() == RegattaTaskState::StateActive && task->IsSelfAssigned()) {
      SetActive(_buttonTaskRemove, true);
      SetActive(_buttonTaskTake, true);
      _textTaskButton->SetLocalizationKey("popup.regatta_tasks.go");
      co_return;
    }
    if (ThereIsTask()) {
      // Only one task at a time: in place of the take button, a word of why it is not there.
      SetActive(_buttonTaskTakeGray, model->Locked);
      SetActive(_textTaskHeld, !model->Locked);
    } else {
      SetActive(_buttonTaskTake, !model->Locked);
      SetActive(_buttonTaskTakeGray, model->Locked);
    }
    _textTaskButton->SetLocalizationKey("popup.regatta_tasks.take_task");
    // The role check waits, and the player may select another task meanwhile. The comparison comes
    // after the wait so that the remove button is not shown for a task it was not checked for.
    if (co_await IsLeader() && _selectedItemModel == model) SetActive(_buttonTaskRemove, true);
  }

  // Any role other than plain member counts as leader here; without a clan the answer is no.
  Task<bool> IsLeader() {
    const auto clan = _neighborhoodService ? _neighborhoodService->GetNeighborhoodModel() : nullptr;
    if (!clan) co_return false;
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    const ClanRole role = co_await clan->GetMemberRole(state->GetPlayerId());
    co_return role != ClanRole::Member;
  }

  // A duration of zero stands for a task that runs until the regatta ends, so words replace the
  // time. Otherwise the player's running task shows the time left once its timer exists, and any
  // other task shows its full duration.
  void SetTaskTimerText(const Ref<RegattaTaskItemModel>& model) {
    const auto& task = model->Task;
    if (task->Duration() == TimeSpan::zero())
      return _textTaskTimer->SetLocalizationKey("popup.regatta_tasks.to_the_regatta_end");
    const bool own = task->State() == RegattaTaskState::StateActive && task->IsSelfAssigned();
    const TimeSpan shown = own && _endTimer ? _endTimer->TimeLeft() : task->Duration();
    _textTaskTimer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(shown));
  }

  void StartEndTimer() {
    if (!_selectedItemModel) return;
    const auto& task = _selectedItemModel->Task;
    if (task->Duration() == TimeSpan::zero())
      return _textTaskTimer->SetLocalizationKey("popup.regatta_tasks.to_the_regatta_end");
    // A running timer is kept, so loading the board again does not start a second one. It has to
    // be stopped before another task can get its own end time.
    if (_endTimer) return;
    _endTimer = Timer::Create(task->EndTime());
    _endTimerEvents += _endTimer->TickEvent.Subscribe(this, &RegattaTabsTask::OnTickEndTimer);
    _endTimerEvents += _endTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { StopEndTimer(); });
    OnTickEndTimer();
  }

  void OnTickEndTimer() {
    // The timer goes on ticking while the player looks at other tasks. The text is written only
    // when the selected task is the player's running one, or the ticks would overwrite another
    // task's duration.
    if (!_selectedItemModel || !_endTimer) return;
    const auto& task = _selectedItemModel->Task;
    if (task->State() == RegattaTaskState::StateActive && task->IsSelfAssigned())
      _textTaskTimer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_endTimer->TimeLeft()));
  }

  void StopEndTimer() {
    _endTimerEvents.Clear();
    if (_endTimer) std::exchange(_endTimer, nullptr)->Release();
  }

  // With no item this only removes the old tooltip. An item without a contract gets a duration of
  // zero.
  Task<> CreateTooltip(Ref<ItemConsumableConfig> item, Ref<RectTransform> rect, CancellationToken token) {
    const Ref<RegattaTabsTask> self(this);
    if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
    if (!item) co_return;
    const auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(item->Uid()).Execute().WithToken(token);
    const auto tooltip = New<ContractPierTooltipModel>();
    tooltip->TargetRectTransform = rect;
    // For an item with the uid "wheat" the keys are "consumable.wheat.name" and
    // "consumable.wheat.earn".
    tooltip->TitleKey = "consumable." + item->Uid() + ".name";
    tooltip->DescriptionKey = "consumable." + item->Uid() + ".earn";
    tooltip->Duration = contract ? contract->Duration() : TimeSpan::zero();
    tooltip->ObserverComponents = rect->Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    // Disposed a second time because another selection may have built a presenter during the wait,
    // and the assignment below would drop it without Dispose.
    if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
    _tooltipPresenter = New<DelayedHideTooltipPresenter>(tooltip, AssetReference(), -1.0f);
  }

  TimeSpan RegattaTimeLeft() const {
    const auto info = Provider()->GetCurrentRegattaInfo();
    return info && info->EndTimer() ? info->EndTimer()->TimeLeft() : TimeSpan::zero();
  }

  // For a running task this is the "go" button: it moves the focus to the item needed and closes
  // the ship popup and the tabs. Otherwise it takes the task, with at most one question first.
  void OnClickTakeTask() {
    if (!_selectedItemModel) return;
    const auto& task = _selectedItemModel->Task;
    if (task->State() == RegattaTaskState::StateActive) {
      RegattaExtension::FocusOnTaskRequiredItem(task, _delayFocusOnTask).Forget();
      const auto& tabs = Model()->TabModel;
      if (tabs && tabs->ShipModel) HideElementCommand(tabs->ShipModel).Execute().Forget();
      if (tabs) HideElementCommand(tabs).Execute().Forget();
      return;
    }
    // The time warning comes before the token check, and confirming it takes the task without
    // asking about tokens as well.
    if (task->Duration() > RegattaTimeLeft()) return ShowConfirmation("popup.regatta_tasks.take_small_time");
    const int tokens = _regattaTokens ? ConsumableUtility::GetConsumableCount(_regattaTokens->Uid()) : 0;
    // With a limit of 20, a player holding 19 tokens takes the task at once and one holding 20 is
    // asked first. If the token config has not been loaded, the count is taken as zero.
    if (tokens < Provider()->Config()->RegattaSeasons().TokensLimit()) return TakeTask();
    ShowConfirmation("popup.regatta_tasks.no_place_for_tokens");
  }

  void ShowConfirmation(const char* key) {
    const auto popup = New<ConfirmationPopupModel>(std::string(key), Bind(this, &RegattaTabsTask::TakeTask));
    ShowElementCommand(popup, true, Provider()->AssetsConfig()->TimeConfirmationPopup()).Execute().Forget();
  }

  // A confirmation may outlast the selection: a task that fails meanwhile loads the board again with none selected.
  void TakeTask() {
    if (!_selectedItemModel || !_selectedItemModel->Task) return;
    // Stays disabled until TakeTaskAsync has loaded the board again, so a second press cannot send
    // another take.
    _buttonTaskTake->SetInteractable(false);
    TakeTaskAndAnnounce().Forget();
  }

  // Only a take that the server let through is announced: the first race's lesson counts it as the player's first.
  Task<> TakeTaskAndAnnounce() {
    if (co_await TakeTaskAsync()) Message::Other::Event::Publish(std::string("RegattaEvent.TASK_TAKEN"));
  }

  Task<bool> TakeTaskAsync() {
    // Kept in a local because LoadTasks below may change the selection. The TakeTask message goes
    // out before the reload, and only when the provider accepted the task.
    const auto task = _selectedItemModel->Task;
    SetActive(_loading, true);
    HideElements();
    const bool taken = co_await Provider()->TakeTask(task->Uid());
    if (taken) Message::Regatta::TakeTask::Publish(task);
    co_await LoadTasks(Token());
    _buttonTaskTake->SetInteractable(true);
    co_return taken;
  }

  void OnClickTakeLockedTask() {
    if (!_selectedItemModel) return;
    const std::string name = RequiredItemName(_selectedItemModel->Task, Provider());
    const Vector3 at = _buttonTaskTakeGray->Owner()->Position();
    // The text flies up from the gray button and says the same as the locked entry's tooltip: the
    // item needed, or that none is known.
    if (name.empty()) return ShowUiFlyingTextCommand(UNKNOWN_NEED_KEY, at).Execute().Forget();
    ShowUiFlyingTextCommand(REQUIRED_ITEM_KEY, at, LocalizationTag("item", name)).Execute().Forget();
  }

  Task<> OnClickRemoveTask() {
    const Ref<RegattaTabsTask> self(this);
    const auto model = _selectedItemModel;
    if (!model) co_return;
    const bool leader = co_await IsLeader();
    // A leader clears a task that is not their own without being asked. Giving up one's own task
    // needs a confirmation, from a leader too.
    if (leader && !model->Task->IsSelfAssigned()) co_return RemoveTask();
    const auto popup = New<ConfirmationPopupModel>(std::string("popup.regatta_tasks.cancel_warning_description"),
                                                   Bind(this, &RegattaTabsTask::RemoveTask));
    ShowElementCommand(popup, true, Provider()->AssetsConfig()->TaskRemoveConfirmationPopup()).Execute().Forget();
  }

  void RemoveTask() { RemoveTaskAsync().Forget(); }

  Task<> RemoveTaskAsync() {
    // Read again here, because the confirmation may be answered after a reload has cleared the
    // selection.
    const auto task = _selectedItemModel ? _selectedItemModel->Task : nullptr;
    if (!task) co_return;
    SetActive(_loading, true);
    HideElements();
    if (task->IsSelfAssigned()) {
      // StartEndTimer keeps a timer that exists, so without this stop the next task taken would
      // count down to the end of the one given up.
      StopEndTimer();
      co_await Provider()->CancelAssignedTask(task->Uid());
    } else {
      co_await Provider()->CancelTask(task->Uid());
    }
    _selectedItemModel = nullptr;
    LoadTasks(Token()).Forget();
  }

  void OnClickSpeedUp() {
    if (!_selectedItemModel) return;
    SpeedUp(_selectedItemModel->Task).Forget();
  }

  // The flag is held until the coroutine ends, so a second press, or a purchase begun meanwhile,
  // returns without spending.
  Task<> SpeedUp(Ref<RegattaTask> task) {
    const Ref<RegattaTabsTask> self(this);
    const auto paying = _paying.TryHold();
    if (!paying) co_return;
    // Read once, so that the sum given back after a refusal is the sum that was spent, even if the
    // price has moved since.
    const int cost = Provider()->GetSpeedupCost(task->Uid());
    const auto diamond = Global::Config::Consumable::GetDiamondConfig();
    co_await SpendConsumablesCommand{.ConsumableUid = diamond->Uid(),
                                     .ConsumableCount = cost,
                                     .SpendReason = "buy_regatta_task",
                                     .DisablePopup = true}
        .Execute();
    SetActive(_loading, true);
    HideElements();
    bool taken = false;
    // A cancelled wait is passed on to the caller. Any other error is logged and leaves taken
    // false, which is handled like a refusal and returns the diamonds.
    try {
      taken = co_await Provider()->SpeedupCancelTaskCommand(task->Uid());
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    // The regatta did not take the hurry: the diamonds go back.
    if (!taken)
      co_await AddConsumablesCommand{.Consumables = {{diamond, cost}}, .SourceActionName = "buy_regatta_task"}
          .Execute();
    Message::Regatta::SpeedUpTask::Publish();
    _selectedItemModel = nullptr;
    LoadTasks(Token()).Forget();
  }

  // The buy button stands disabled while the task is paid for; a purchase that fails leaves it so until the board
  // opens again.
  Task<> BuyTask() {
    const Ref<RegattaTabsTask> self(this);
    const auto paying = _paying.TryHold();
    if (!paying) co_return;
    _confirmButtonBuyTask->SetInteractable(false);
    co_await Provider()->BuyTask();
    // Brings the count of tasks left up to date. The lists and the selection stay as they are,
    // since the board is not loaded again here.
    UpdateState();
    // Each task bought makes the next dearer.
    UpdateBuyTaskPrice();
    _confirmButtonBuyTask->Reload();
    _confirmButtonBuyTask->SetInteractable(true);
  }

  void OnClickStatistics() {
    if (Model()->TabModel) HideElementCommand(Model()->TabModel).Execute().Forget();
    ShowRegattaStatisticsPopupCommand().Execute().Forget();
  }

  void OnFailedTask() {
    SetActive(_loading, true);
    HideElements();
    // Cleared before the reload starts, so a confirmation still open for the failed task finds
    // nothing to take or remove.
    _selectedItemModel = nullptr;
    LoadTasks(Token()).Forget();
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    _speedUpEvents.Clear();
    if (_timerSpeedUp) std::exchange(_timerSpeedUp, nullptr)->Release();
    if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
    _disposable = {};
    StopEndTimer();
  }

  // From here to _textTaskHeld the fields are the ones named in STORED. Those after it are built
  // while the board runs and are left out of that list, so a new stored field has to be added in
  // both places.
  Ref<ListTarget> _listTargetNewOrders;
  Ref<RegattaTaskItem> _itemTemplate;
  Ref<ListTarget> _listTargetProgressOrders;
  Ref<ListTarget> _listTargetJournal;
  Ref<RegattaTaskItemJournal> _journalItemTemplate;
  Ref<TextTarget> _textCountTasks;
  Ref<SceneObject> _borderActiveTask;
  Ref<SceneObject> _borderJournal;
  Ref<SceneObject> _stateOpenTask;
  Ref<SceneObject> _stateEndsTask;
  Ref<SceneObject> _stateNoSelectTaskTask;
  Ref<ConfirmButton> _confirmButtonBuyTask;
  Ref<TextTarget> _textButtonBuyTaskPrice;
  Ref<Button> _buttonStatistics;
  Ref<SceneObject> _taskCounterContainer;
  Ref<SceneObject> _taskContainer;
  Ref<ScrollRect> _scrollRect;
  Ref<SceneObject> _stateRemoveTask;
  Ref<ConfirmButton> _confirmButtonSpeedUp;
  Ref<TextTarget> _textButtonSpeedUpPrice;
  Ref<TextTarget> _textTimerSpeedUp;
  Ref<TextTarget> _textTaskType;
  Ref<TextTarget> _textTaskDescription;
  Ref<TextTarget> _textTaskCount;
  Ref<TextTarget> _textTaskScore;
  Ref<TextTarget> _textTaskTokens;
  Ref<TextTarget> _textTaskTimer;
  Ref<TextTarget> _textTaskButton;
  Ref<Button> _buttonTaskRemove;
  Ref<Button> _buttonTaskTake;
  Ref<Button> _buttonTaskTakeGray;
  Ref<Image> _iconTask;
  Ref<Image> _background;
  Ref<Sprite> _defaultImage;
  float _delayFocusOnTask = 0.2f;
  Ref<SceneObject> _loading;
  Ref<SceneObject> _textTaskHeld;

  std::vector<Ref<RegattaTaskItemModel>> _newOrders;
  std::vector<Ref<RegattaTaskItemModel>> _progressOrders;
  std::vector<Ref<RegattaTaskItemModel>> _journalOrders;
  // One callback for all the models, bound to this board and copied into each by LoadTasks.
  std::function<void(Ref<RegattaTaskItemModel>)> _itemClickEvent;
  Ref<RegattaTaskItemModel> _selectedItemModel;
  Ref<INeighborhoodService> _neighborhoodService;
  // Two countdowns that can run side by side: this one to the StartTime of the selected removed
  // task, and _endTimer to the end of the player's running task, whichever task is selected.
  Ref<Timer> _timerSpeedUp;
  Ref<Timer> _endTimer;
  // Null until the first load has fetched it.
  Ref<ItemConsumableConfig> _regattaTokens;
  Ref<DelayedHideTooltipPresenter> _tooltipPresenter;
  Subscription _disposable;
  Subscriptions _speedUpEvents;
  Subscriptions _endTimerEvents;
  BusyFlag _paying;  // The speed-up of a removed task and the purchase of another, one at a time.

  STORED(RegattaTabsTask, BaseUiElement, _listTargetNewOrders, _itemTemplate, _listTargetProgressOrders,
         _listTargetJournal, _journalItemTemplate, _textCountTasks, _borderActiveTask, _borderJournal, _stateOpenTask,
         _stateEndsTask, _stateNoSelectTaskTask, _confirmButtonBuyTask, _textButtonBuyTaskPrice, _buttonStatistics,
         _taskCounterContainer, _taskContainer, _scrollRect, _stateRemoveTask, _confirmButtonSpeedUp,
         _textButtonSpeedUpPrice, _textTimerSpeedUp, _textTaskType, _textTaskDescription, _textTaskCount,
         _textTaskScore, _textTaskTokens, _textTaskTimer, _textTaskButton, _buttonTaskRemove, _buttonTaskTake,
         _buttonTaskTakeGray, _iconTask, _background, _defaultImage, _delayFocusOnTask, _loading, _textTaskHeld);
};

REGISTER_STORED(RegattaTaskItem);
REGISTER_STORED(RegattaTaskItemJournal);
REGISTER_STORED(RegattaTabsTask);

}  // namespace Tidewell
