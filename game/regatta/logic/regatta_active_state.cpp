/*
 * Runs the state in which the player's clan has a race: it keeps the server's reply in the shared
 * context and reads the tasks, places and current task from it. The server operations mostly
 * follow one path: copy what the request needs, send it, fetch the race again through
 * GetRegattaStatus, then publish an update for the screens. HandleResponse is the hub that either
 * refreshes the boats and tasks or asks the state machine for another state. The end of a task and
 * the saving of results each keep a TaskSource, so that a second caller waits for the run under
 * way and does not send it twice. Coroutines hold a reference to the state across their waits, and
 * pass cancellation on while they log most other errors.
 */
#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_configs.h"
#include "game/regatta/config/regatta_task_factory.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_provider.h"
#include "game/regatta/logic/regatta_states.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/server/regatta_server_commands.h"
#include "game/regatta/ui/popups/regatta_reward_popup_model.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_popup.h"

namespace Tidewell {

namespace {

constexpr char ACTIVE[] = "RegattaActiveState";

}  // namespace

// The context is set before the clan event is subscribed, because the handler writes the clan's id
// into it. What happens next depends on the status already stored in the context: a race is shown,
// a missing race is created, and any other status leaves the state as it is.
Task<> RegattaActiveState::Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) {
  RegattaLoadingStep("ActiveStateInitializing", false);
  _stateMachine = stateMachine;
  _regattaContext = std::move(context);
  _clanChanged = Clans()->NeighborhoodChangedEvent().Subscribe(this, &RegattaActiveState::OnNeighborhoodUpdated);
  _nextRegattaInfo = Provider()->FindNextRegattaInfo();
  // There may be no next regatta, or one without a timer; then nothing here moves the state on
  // when a regatta starts.
  if (_nextRegattaInfo && _nextRegattaInfo->StartTimer())
    _nextStarted =
        _nextRegattaInfo->StartTimer()->CompletedEvent.Subscribe(this, &RegattaActiveState::OnRegattaStarted);
  RegattaLoadingStep("ActiveUserRequesting", false);
  // CreateRegatta reads the clan's name, players and league history from the clan record, so the
  // record is requested before the status is acted on.
  co_await Neighborhood::RequestUserNeighborhoodCommand{}.Execute();
  RegattaLoadingStep("ActiveUserRequesting", true);
  // The clan's answer may come after the town has been left, which has let go of the race.
  if (IsTownLeft()) co_return;

  switch (_regattaContext->RegattaStatusCode()) {
    case RegattaStatusCode::Success:
      // HandleResponse yields true when it has asked for another state; the popups belong to a
      // race that stays, so they are tried only on false.
      if (!HandleResponse(RegattaStatusCode::Success)) co_await TryShowPopups();
      break;
    // Only the entry into this state creates a race. The same status in a later reply goes through
    // HandleResponse, which switches to the idle state instead.
    case RegattaStatusCode::FailedNoRegattaYetNeedTasks:
      co_await CreateRegatta();
      break;
    default:
      break;
  }
  RegattaLoadingStep("ActiveStateInitializing", true);
}

// Builds the whole first board on the client and sends it with the clan's data. A missing clan
// record or season throws before anything is sent, and the error goes to the caller, as there is
// no catch here.
Task<> RegattaActiveState::CreateRegatta() {
  const Ref<NeighborhoodModel> clan = Clans()->GetNeighborhoodModel();
  if (!clan) throw NotFoundError("[Regatta] No clan record to create the race for");
  const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
  if (!info) throw NotFoundError("[Regatta] No current regatta to create");
  const Ref<RegattaConfig> config = _regattaContext->RegattaConfig();
  // The league is worked out from the clan's record and the start of this regatta, and the same
  // value goes both to the factory and into the request, so the tasks match the league the race is
  // created with.
  const int league =
      RegattaUtilities::RecalculatedRegattaCurrentLeagueWithSkippedRegattas(clan, *config, info->StartDate());

  const Ref<RegattaTaskFactory> factory = Provider()->CreateTaskFactory();
  factory->League = league;
  RegattaLoadingStep("TaskCreating", false);
  std::vector<Ref<RegattaTask>> tasks = co_await factory->CreateAllTasks();
  RegattaLoadingStep("TaskCreating", true);

  // The deadline is counted from the regatta's start, not from now: with a start at 10:00 and 3600
  // configured seconds it is 11:00, whenever the request is sent. A clan without a name sends an
  // empty one.
  RegattaStatusReply reply =
      co_await CreateRegattaCommand{.Logo = clan->LogoCode(),
                                    .Tasks = std::move(tasks),
                                    .Players = clan->Players(),
                                    .Name = clan->Name().value_or(std::string()),
                                    .League = league,
                                    .CreateDeadline = info->StartDate() + config->CreateRegattaDeadlineSec(),
                                    .RealSpent = clan->RealSpentSum(),
                                    .PrevBuoysReached = clan->LastBouysReached(),
                                    .NeighborhoodId = _regattaContext->NeighbourhoodId(),
                                    .Season = SeasonUid(info),
                                    .RegattaStart = info->StartDate(),
                                    .RegattaEnd = info->EndDate(),
                                    .SeasonWeek = info->SeasonRegattaIndex()}
          .Execute();
  // The reply is stored first, because HandleResponse takes only the status and reads the race
  // itself from the context.
  co_await StoreReply(_regattaContext, reply);
  HandleResponse(reply.Status);
  TryShowNewSeasonPopup();
}

// Fetches the race anew and applies it. Except for cancellation, a failure does not reach the
// caller: it leaves FailedUnknown and no regatta in the context and asks for no switch. Callers
// therefore check the status code, and the own boat, before they read anything from the race.
Task<> RegattaActiveState::GetRegattaStatus() {
  const Ref<RegattaActiveState> self(this);
  // The catch block below writes to this copy of the reference, whatever has become of the member
  // during the wait.
  const Ref<RegattaContext> context = _regattaContext;
  try {
    RegattaStatusReply reply = co_await GetRegattaCommand{.NeighborhoodId = context->NeighbourhoodId(),
                                                          .SeasonInfo = context->CurrentRegattaSeasonInfo(),
                                                          .CanJoinRegattaAfterStart = true}
                                   .Execute();
    co_await HandleStatusReply(std::move(reply));
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    context->SetRegattaStatusCode(RegattaStatusCode::FailedUnknown);
    context->SetRegatta(nullptr);
    Log::Error(Format("{0} GetRegattaStatus {1}", ACTIVE, MessageOf(std::current_exception())));
  }
}

// The reply is both stored and judged here, in that order. The reference to the state keeps it
// alive while the reply is being stored.
Task<> RegattaActiveState::HandleStatusReply(RegattaStatusReply reply) {
  const Ref<RegattaActiveState> self(this);
  co_await StoreReply(_regattaContext, reply);
  HandleResponse(reply.Status);
}

// Applies the race in the context, or requests the state that fits the status. Yields true if a
// switch was requested, so that a caller does not go on with a race this state is about to leave.
bool RegattaActiveState::HandleResponse(RegattaStatusCode status) {
  const auto switchTo = [&](RegattaStateType next) {
    Log(Format("StatusCode {0}, switch to {1}", EnumName(status), Name(next)));
    RequestSwitch(next);
    return true;
  };
  switch (status) {
    case RegattaStatusCode::Success: {
      // The tasks come before the boats: UpdateTasks fills empty slots and updates each task, and
      // the scores are then taken from those boats. It yields false when the season, the config or
      // the season's task table is missing.
      if (!UpdateTasks()) return switchTo(RegattaStateType::Inactive);
      UpdateBoats();
      const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
      const Ref<RegattaBoat> boat = _regattaContext->RegattaBoat();
      info->TryCalculateCheckpoints(_regattaContext->RegattaConfig()->RegattaCheckpointsConfig(),
                                    Provider()->GetCurrentLeagueConfig(),
                                    static_cast<int32_t>(_regattaContext->Regatta()->RegattaId()),
                                    boat ? static_cast<int>(boat->FilteredPlayers().size()) : 0);
      const auto model = ProfileServiceUtility::GetModel<ICurrentRegattaModel>();
      // The stored progress belongs to the race whose start date it holds. Another date means a
      // new race, so the counters, the purchases, the reward marks and an unsent task report of
      // the old race are all reset together.
      if (model && model->StartTime() != info->StartDate()) {
        const DateTime start = info->StartDate();
        // The start is captured by value, because the command is not awaited and may outlive this
        // call.
        UpdateModelCommand<ICurrentRegattaModel>([start](Ref<ICurrentRegattaModel> current) {
          current->SetStartTime(start);
          current->SetFlashShuffles({});
          current->SetTaskCounter(0);
          current->SetTasksBought(0);
          current->SetCheckPointRewardsTaken(false);
          current->SetPlaceRewardsTaken(false);
          current->SetSeasonRewardTaken(false);
          current->SetUnreportedDoneTask(-1);
        })
            .Execute()
            .Forget();
        Provider()->TryClearSeasonShop(info->StartSeasonDate());
      } else if (model && model->UnreportedDoneTask() >= 0 && !_taskClosingNow) {
        // A report left over from an earlier attempt is sent again here; task ids start at 0, so
        // -1 stands for none. DoneTask fetches the race itself while it runs and so comes back
        // through here, and the check of _taskClosingNow keeps that from starting a second report.
        DoneTask(model->UnreportedDoneTask()).Forget();
      }
      return false;
    }
    case RegattaStatusCode::FailedNoRegattaYetNeedTasks:
      return switchTo(RegattaStateType::Idle);
    case RegattaStatusCode::FailedImmatureNeighborhood:
    case RegattaStatusCode::FailedNeighborhoodJoinedRegattaWithoutThisPlayer:
    case RegattaStatusCode::FailedCannotCreateNewRegatta:
    case RegattaStatusCode::FailedUnknown:
      return switchTo(RegattaStateType::Inactive);
  }
  return false;
}

// The subscriptions go first, so that disposing of the task cannot call back into this state.
// Calling it without a current task is harmless, and several paths do.
void RegattaActiveState::ClearCurrentTask() {
  _taskDone = {};
  _taskExpired = {};
  if (_currentTask) _currentTask->Dispose();
  _currentTask = nullptr;
}

// Prepares every boat's tasks after a reply and finds the player's running one. The three checks
// come before ClearCurrentTask, so a missing config leaves the current task untouched.
bool RegattaActiveState::UpdateTasks() {
  const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
  if (!info) {
    Log::Error("RegattaActiveState Cannot be initialized by CurrentRegattaSeasonInfo is null");
    return false;
  }
  const Ref<RegattaConfig> config = _regattaContext->RegattaConfig();
  if (!config) {
    Log::Error("RegattaActiveState Cannot be initialized by _regattaContext.RegattaConfig is null");
    return false;
  }
  const Ref<RegattaSeasonTasksConfig> table = config->GetRegattaSeasonTasksConfig(SeasonUid(info));
  if (!table) {
    Log::Error("RegattaActiveState Cannot be initialized by regattaSeasonTasksConfig is null");
    return false;
  }
  ClearCurrentTask();
  const Ref<RegattaBoat> own = _regattaContext->RegattaBoat();
  for (const Ref<RegattaBoat>& boat : _regattaContext->Regatta()->Boats()) {
    auto& tasks = boat->Tasks();
    for (size_t j = 0; j < tasks.size(); ++j) {
      // An empty slot becomes a cancelled task, for every boat, so that later code can index the
      // board without null checks. The uid is the slot's index: the task at index 3 has uid 3, and
      // the server requests use that same number.
      if (!tasks[j]) {
        tasks[j] = New<RegattaTask>();
        tasks[j]->SetState(RegattaTaskState::StateCanceled);
        tasks[j]->SetUid(static_cast<int32_t>(j));
        continue;
      }
      const Ref<RegattaTask>& task = tasks[j];
      task->Update();
      task->SetUid(static_cast<int32_t>(j));
      // Other boats' tasks need no config, trigger or events here. The comparison is by reference,
      // so the own boat has to be the very object in the reply's list; without an own boat no task
      // becomes current.
      if (boat != own) continue;
      task->SetRegattaTaskConfig(table->GetType(task->DifficultyUid(), task->Type()));
      if (!task->IsSelfAssigned() || task->State() != RegattaTaskState::StateActive) continue;
      // Should the board hold two active tasks of the player, the earlier one is released here and
      // the later one stays current, so the events of two tasks are never subscribed at once.
      ClearCurrentTask();
      task->UpdateSelfTask();
      // A task without a config is tolerated on the board, but not as the running one, since its
      // trigger is made from the config. The error names the group and type that the table lacks.
      if (!task->RegattaTaskConfig())
        throw NotFoundError("[Regatta] The season's task table has no " + task->DifficultyUid() + " " + task->Type());
      task->SetTrigger(task->RegattaTaskConfig()->GetTrigger(task->ConsumableUid()));
      // The events are subscribed only after the trigger is set. Each new reply goes through
      // ClearCurrentTask first, so these assignments replace nothing that is still in use.
      _taskDone = task->OnDoneEvent.Subscribe(this, &RegattaActiveState::OnTaskDone);
      _taskExpired = task->OnExpiredEvent.Subscribe(this, &RegattaActiveState::OnTaskExpired);
      _currentTask = task;
      Message::Regatta::Update::Publish();
    }
  }
  return true;
}

// Derives each boat's score, buoys and place from its tasks. The list is a copy of references:
// sorting it leaves the reply's order alone, while the places set below land on the shared boats.
void RegattaActiveState::UpdateBoats() {
  const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
  std::vector<Ref<RegattaBoat>> boats = _regattaContext->Regatta()->Boats();
  for (const Ref<RegattaBoat>& boat : boats) {
    boat->SetScore(RegattaExtension::GetScoreAndCompleteCount(boat).second);
    if (info) boat->SetCheckpoints(RegattaExtension::GetCompletedCheckpoints(boat, info));
  }
  // An insertion sort, highest score first, keeps equal boats in the reply's order; a race has eight.
  for (size_t i = 1; i < boats.size(); ++i)
    for (size_t j = i; j > 0 && boats[j]->Score() > boats[j - 1]->Score(); --j) std::swap(boats[j], boats[j - 1]);
  // Places run from 1 without gaps or shared places. Scores of 30, 50 and 50 in the reply's order
  // give the places 3, 1 and 2: the two equal boats keep their order.
  for (size_t i = 0; i < boats.size(); ++i) boats[i]->SetPlace(static_cast<int32_t>(i) + 1);
}

// The rewards of an expired race are offered first, and TakeRewards follows once the player has
// picked them up or there were none. The popup for a new season waits for both.
Task<> RegattaActiveState::TryShowPopups() {
  const Ref<RegattaProvider> provider = Provider();
  if (provider->IsExpiredForTakeRewards()) {
    co_await TryGiveAutoReward();
    co_await provider->TakeRewards();
  }
  TryShowNewSeasonPopup();
}

void RegattaActiveState::TryShowNewSeasonPopup() {
  if (IsTownLeft() || !Provider()->NeedShowStartPopup()) return;
  RegattaNewSeasonPopupCommand{._seasonInfo = _regattaContext->CurrentRegattaSeasonInfo()}.Execute().Forget();
}

// Gathers what the player has not yet taken, shows it in one popup, and grants it after the
// pick-up. Leaves before the popup if nothing is left to give.
Task<> RegattaActiveState::TryGiveAutoReward() {
  const Ref<RegattaProvider> provider = Provider();
  const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
  Log::Info(Format("[Regatta] RegattaProvider TryGiveAutoReward: reset expired regatta: {0} - {1} {2}",
                   info->StartDate().ToText(), info->EndDate().ToText(), SeasonUid(info)));
  // In the popup's order: the place, the season, the buoys. The season's reward is granted with its record.
  std::vector<ConsumableInfo> rewards;
  // This list lacks the season's reward, which TakeSeasonReward grants itself. With two rewards
  // for the place, one for the season and three for the buoys, the popup shows six and this list
  // holds five; adding the season's here would pay it twice.
  std::vector<ConsumableAmount> granted;
  const auto add = [&](const std::vector<ConsumableInfo>& list) {
    for (const ConsumableInfo& reward : list) {
      rewards.push_back(reward);
      granted.push_back({reward.ItemConsumableConfig, reward.Count});
    }
  };
  if (provider->HasUnTakenRegattaRewards()) add(provider->GetRegattaRewards());
  std::optional<ConsumableInfo> season;
  // The season's reward is asked for only while it is pending, and even then the place reached may
  // draw nothing, so the optional can stay empty.
  if (provider->IsSeasonRewardPending()) season = (co_await provider->GetSeasonRewards()).Reward;
  if (season) rewards.push_back(*season);
  if (provider->HasUnTakenCheckPointsRewards()) add(provider->GetCheckpointRewards());
  if (rewards.empty()) co_return;

  // Granted once the player picks them up.
  TaskSource<> pickedUp;
  const auto popup = New<RegattaRewardPopupModel>();
  popup->RegattaProvider = provider;
  popup->RewardConsumableAttachments = rewards;
  // The callback holds its own copy of the source, and completing that copy ends the wait below.
  // Nothing is granted until it is called.
  popup->PickUpReward = [pickedUp] { pickedUp.Complete(); };
  ShowElementCommand(popup, true, provider->AssetsConfig()->RewardsPopup()).Execute().Forget();
  co_await pickedUp.GetTask();

  if (season) co_await provider->TakeSeasonReward(*season);
  if (!granted.empty())
    co_await AddConsumablesCommand{.Consumables = granted, .SourceActionName = "regatta_reward_reason"}.Execute();
  const auto boat = provider->GetSelfRegattaBoat();
  // Announced only after both grants have ended, the season's reward included. Without an own boat
  // the place is given as 0.
  for (const ConsumableInfo& reward : rewards)
    Message::Regatta::RewardReceived::Publish(reward.ItemConsumableConfig, reward.Count, boat ? boat->Place() : 0);
  co_await UpdateModelCommand<IRegattaModel>([](Ref<IRegattaModel> model) {
    model->SetSeasonRegattaSeen(false);
  }).Execute();
}

// Drops the subscriptions, the current task and the next regatta. The context stays, since a
// coroutine that waits for the server may still read it afterwards.
void RegattaActiveState::Dispose() {
  _clanChanged = {};
  ClearCurrentTask();
  _nextStarted = {};
  _nextRegattaInfo = nullptr;
}

// An id of 0 stands for no clan. With a clan the idle state takes over and finds out about the
// race; without one the regatta and the current task are dropped before the switch to the inactive
// state.
void RegattaActiveState::OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan) {
  const int64_t id = clan ? clan->Id() : 0;
  _regattaContext->SetNeighbourhoodId(id);
  if (id != 0) {
    Log(Format("valid neighborhood, switch to {0}", Name(RegattaStateType::Idle)));
    RequestSwitch(RegattaStateType::Idle);
    return;
  }
  Log(Format("no neighborhood, switch to {0}", Name(RegattaStateType::Inactive)));
  Provider()->ResetCurrentRegatta();
  ClearCurrentTask();
  RequestSwitch(RegattaStateType::Inactive);
}

void RegattaActiveState::OnRegattaStarted(Ref<Timer>) {
  const auto machine = _stateMachine.Lock();
  // The timer belongs to the next regatta and says nothing about the state at the moment it ends,
  // so the switch is made only if the machine still exists and is still in this state.
  if (!machine || machine->RegattaState() != RegattaStateType::Active) {
    Log::Error(Format("[Regatta|{0}] invalid current state {1}", Name(StateType()),
                      machine ? Name(machine->RegattaState()) : std::string("none")));
    return;
  }
  SwitchNextFrame(RegattaStateType::Idle, "regatta started").Forget();
}

// Guards the operations that make no sense after the race's end, and logs the caller's line if it
// refuses. Without a current season it yields false; Place then throws for the missing race.
bool RegattaActiveState::IsExpired(const char* line) const {
  const auto info = _regattaContext->CurrentRegattaSeasonInfo();
  if (!info || !info->IsExpired()) return false;
  Log::Error(line);
  return true;
}

// Copies the race's identity into values before a request waits. A reply that arrives meanwhile
// can replace the regatta in the context, but the request still names the race it was made for.
RegattaRequestPlace RegattaActiveState::Place() const {
  const auto info = _regattaContext->CurrentRegattaSeasonInfo();
  const auto reply = _regattaContext->Regatta();
  if (!reply || !info) throw NotFoundError("[Regatta] No race to send a request about");
  return {.RegattaId = reply->RegattaId(),
          .NeighborhoodId = _regattaContext->NeighbourhoodId(),
          .Season = SeasonUid(info),
          .RegattaStart = info->StartDate(),
          .RegattaEnd = info->EndDate(),
          .SeasonWeek = info->SeasonRegattaIndex()};
}

Ref<RegattaBoat> RegattaActiveState::OwnBoat() const {
  const auto boat = _regattaContext->RegattaBoat();
  if (!boat) throw NotFoundError("[Regatta] The race holds no boat of the player's clan");
  return boat;
}

// The id is the slot's index on the own board. The returned reference keeps the task usable even
// after a new reply has replaced the board.
Ref<RegattaTask> RegattaActiveState::OwnTask(int32_t taskId) const {
  const auto boat = OwnBoat();
  if (taskId < 0 || static_cast<size_t>(taskId) >= boat->Tasks().size() || !boat->Tasks()[taskId])
    throw NotFoundError(Format("[Regatta] The boat has no task {0}", taskId));
  return boat->Tasks()[taskId];
}

// The key is the text shown for one of the refusals the popup knows. Nothing is shown once the
// town has been left.
void RegattaActiveState::ShowAlertPopupWithUpdate(std::string messageKey) {
  if (IsTownLeft()) return;
  const auto alert = New<AlertPopupModel>();
  alert->HeaderTextKey = "last.crops.popup.header";
  alert->MessageTextKey = std::move(messageKey);
  alert->ButtonTextKey = "button.ok";
  // Its OK drops the current task and refreshes, as the end of the task's time does.
  alert->Ok = Bind(this, &RegattaActiveState::OnTaskExpired);
  ShowElementCommand(alert, true).Execute().Forget();
}

// Sends the take together with the task that is to fill the slot next. What is missing before the
// request throws to the caller; from the request on, errors are logged and the result tells
// whether the server agreed.
Task<bool> RegattaActiveState::TakeTask(int32_t taskId) {
  if (IsExpired("RegattaActiveState TakeTask: regatta has expired")) co_return false;
  const Ref<RegattaActiveState> self(this);
  const RegattaRequestPlace place = Place();
  const Ref<RegattaTask> task = OwnTask(taskId);
  const DateTime end = _regattaContext->CurrentRegattaSeasonInfo()->EndDate();
  // A duration of zero means the task runs until the race ends; otherwise the earlier moment
  // counts. At 15:00 in a race that ends at 18:00, two hours give 17:00 and five hours give 18:00.
  const DateTime endTime =
      task->Duration() == TimeSpan::zero() ? end : std::min(ITimeService::Now() + task->Duration(), end);
  const Ref<RegattaTaskFactory> factory = Provider()->CreateTaskFactory();
  factory->League = _regattaContext->Regatta()->League();
  // The factory gets the idle tasks of the own board, so that the replacement is made with
  // knowledge of what already lies there.
  factory->Tasks = OwnBoat()->IdleTasks();
  const Ref<RegattaTask> replacement = co_await factory->CreateOneTask();
  bool taken = false;
  try {
    const std::string refusal =
        co_await TakeTaskRegattaCommand{
            .Place = place, .EndTime = endTime, .TaskId = taskId, .Replacement = replacement}
            .Execute();
    if (!refusal.empty()) {
      // Only a take the server answered without a word is a take; the alert speaks for the words it knows.
      if (refusal == "already_assigned" || refusal == "task_canceled" || refusal == "cannot_edit_after_finish")
        ShowAlertPopupWithUpdate("popup.regatta_tasks." + refusal);
      else
        Log::Error(Format("{0} TakeTask: refused with {1}", ACTIVE, refusal));
      co_return false;
    }
    // Set before the refresh: if a later step fails, the server has still given the task away, and
    // the caller must hear true.
    taken = true;
    co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
      model->SetTaskCounter(0);
    }).Execute();
    co_await GetRegattaStatus();
    if (_regattaContext->RegattaStatusCode() == RegattaStatusCode::Success && _regattaContext->RegattaBoat()) {
      const auto& tasks = _regattaContext->RegattaBoat()->Tasks();
      // The refresh has put new task objects on the board, so the current one is read from there
      // again by its slot and not from the reference held above.
      if (static_cast<size_t>(taskId) < tasks.size()) _currentTask = tasks[taskId];
    }
    Message::Regatta::Update::Publish();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("{0} TakeTask: {1}", ACTIVE, MessageOf(std::current_exception())));
  }
  co_return taken;
}

// The score comes from the board's slot, and is 0 when the boat or slot is gone. The report to the
// server runs on by itself, as an event handler cannot wait for it.
void RegattaActiveState::OnTaskDone() {
  if (!_currentTask) return;
  const int32_t uid = _currentTask->Uid();
  const auto boat = _regattaContext->RegattaBoat();
  const int score = boat && static_cast<size_t>(uid) < boat->Tasks().size() ? boat->Tasks()[uid]->Score() : 0;
  Message::Other::RegattaTaskComplete::Publish(score);
  DoneTask(uid).Forget();
}

// Runs both when the task's time ends and on the OK of the alert. It lets go of the task only; the
// subscriptions stay until ClearCurrentTask, and OnTaskDone does nothing while there is no current
// task.
void RegattaActiveState::OnTaskExpired() {
  _currentTask = nullptr;
  Message::Regatta::Update::Publish();
}

// Reports a finished task, pays its tokens and refreshes the race. The report is noted in the
// player's model first and erased only after an answer, which lets a later reply of the race
// resume it.
Task<> RegattaActiveState::DoneTask(int32_t taskId) {
  if (IsExpired("RegattaActiveState DoneTask: regatta has expired")) co_return;
  const Ref<RegattaActiveState> self(this);
  // Whoever comes while a report runs waits for its end and sends nothing. There is no wait
  // between this check and the emplace below, so two calls cannot both pass; the lookups in
  // between may throw, and do so before the mark is set.
  if (_taskClosingNow) {
    co_await _taskClosingNow->GetTask();
    co_return;
  }
  const RegattaRequestPlace place = Place();
  // Read before the refresh replaces the boats, to tell later whether the new score has passed a
  // buoy.
  const int scoreBefore = OwnBoat()->Score();
  // The tokens are read before the request: the task's end or another reply may clear the current task meanwhile.
  const Ref<RegattaTask> task = _currentTask && _currentTask->Uid() == taskId ? _currentTask : OwnTask(taskId);
  const int tokens = task->Tokens();
  // The model already names this task if an earlier attempt got no answer. Its completion was
  // announced then, so the message is not published a second time.
  const bool isReportedAgain = ProfileServiceUtility::GetModel<ICurrentRegattaModel>()->UnreportedDoneTask() == taskId;
  if (!isReportedAgain)
    Message::Regatta::CompleteTask::Publish(task->DifficultyUid(), task->ConsumableUid(), task->Tokens(), task->Type(),
                                            task->Number(), task->Score());
  _taskClosingNow.emplace();
  try {
    // Until the server has answered, the report is kept, so that a report whose answer was lost (the server may have
    // taken it) is sent again at the next reply of the race and pays its tokens once.
    co_await UpdateModelCommand<ICurrentRegattaModel>([taskId](Ref<ICurrentRegattaModel> model) {
      model->SetUnreportedDoneTask(taskId);
    }).Execute();
    try {
      co_await DoneTaskRegattaCommand{.Place = place, .TaskId = taskId}.Execute();
    } catch (const RegattaRefusal&) {
      // The server has answered: the task is not the player's to report, and nothing is paid.
      ForgetUnreportedTask().Forget();
      throw;
    }
    {
      // The tokens and the report's end reach the server together, so that no restart pays them again or loses them.
      const HeldStateWrites writes("RegattaDoneTask");
      if (tokens >= 1) {
        const Ref<ItemConsumableConfig> token =
            co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig();
        const int held = ConsumableUtility::GetConsumableCount(token->Uid());
        // Tokens are paid only up to the storage limit. With a limit of 100, 95 held and 8 earned,
        // the room is 5 and 5 are added; the other 3 are not paid. At 100 or more held, only the
        // message about the full storage goes out.
        const int room = _regattaContext->RegattaConfig()->RegattaSeasons().TokensLimit() - held;
        if (room <= 0) {
          Message::Regatta::TokenOverStorage::Publish(held);
        } else {
          const int added = std::min(tokens, room);
          co_await AddConsumablesCommand{
              .Consumables = {{token, added}},
              .ChangeReason = {.ReasonType = ConsumableChangeReasonType::RegattaTaskComplete}}
              .Execute();
          Message::Regatta::TokensChanged::Publish(ConsumableUtility::GetConsumableCount(token->Uid()), added);
        }
      }
      // This has to stay within the block that holds the writes: the payment and the erased report
      // then leave as one. It also runs for a task without tokens or a full storage, so that
      // neither is reported forever.
      co_await ForgetUnreportedTask();
    }
    co_await GetRegattaStatus();
    if (_regattaContext->RegattaStatusCode() == RegattaStatusCode::Success && _regattaContext->RegattaBoat()) {
      const int score = _regattaContext->RegattaBoat()->Score();
      co_await SetRegattaIntermediateScore{.Place = place, .Score = score}.Execute();
      const auto& points = _regattaContext->CurrentRegattaSeasonInfo()->CheckPoints();
      // Both scores are measured against the same buoys. Passing several with one task publishes a
      // single message, with the last one reached.
      const int before = GetLastAchievedCheckpoint(points, scoreBefore);
      const int after = GetLastAchievedCheckpoint(points, score);
      if (before != after) Message::Regatta::BuoyAchieved::Publish(after);
    }
    Message::Regatta::Update::Publish();
    Message::Other::Event::Publish("RegattaEvent.TASK_COMPLETE");
  } catch (...) {
    if (IsCancellation(std::current_exception())) {
      // The source is moved out and the member emptied before the waiters are released, so that
      // one that resumes at once finds no report under way. They are released on cancellation too,
      // or they would wait forever.
      TaskSource<> closing = std::move(*_taskClosingNow);
      _taskClosingNow.reset();
      closing.Complete();
      throw;
    }
    Log::Error(Format("{0} DoneTask: {1}", ACTIVE, MessageOf(std::current_exception())));
  }
  TaskSource<> closing = std::move(*_taskClosingNow);
  _taskClosingNow.reset();
  closing.Complete();
}

Task<> RegattaActiveState::ForgetUnreportedTask() {
  co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
    model->SetUnreportedDoneTask(-1);
  }).Execute();
}

// Swaps a task on the board for a new one that starts after a delay. A failed request is logged
// and the board stays as it was; the replacement is made before the request, outside the try
// block, so an error there reaches the caller.
Task<> RegattaActiveState::CancelTask(int32_t taskId) {
  if (IsExpired("RegattaActiveState CancelTask: regatta has expired")) co_return;
  const Ref<RegattaActiveState> self(this);
  const RegattaRequestPlace place = Place();
  const Ref<RegattaTask> task = OwnTask(taskId);
  Message::Regatta::ReplaceTask::Publish(task->DifficultyUid(), task->Type(), task->Number(), task->Tokens(),
                                         task->Difficulty());
  const Ref<RegattaTaskFactory> factory = Provider()->CreateTaskFactory();
  factory->League = _regattaContext->Regatta()->League();
  factory->Tasks = OwnBoat()->IdleTasks();
  // The factory is told the type and subtype of the task being thrown away, along with the idle
  // tasks, before it makes the replacement.
  factory->PreviousType = task->Type();
  factory->PreviousSubType = task->ConsumableUid();
  const Ref<RegattaTask> replacement = co_await factory->CreateOneTask();
  const Ref<RegattaConfig> config = _regattaContext->RegattaConfig();
  const DateTime now = ITimeService::Now();
  const DateTime usual = now + config->RegattaUsualTaskRecreationSeconds();
  // If the usual delay would end at or after the race's end, the delay for the end of the race is
  // used. With delays of 1800 and 60 seconds, a race with an hour left starts the new task in 30
  // minutes, and one with 20 minutes left in 60 seconds.
  const DateTime start = usual < _regattaContext->CurrentRegattaSeasonInfo()->EndDate()
                             ? usual
                             : now + config->RegattaEndTaskRecreationSeconds();
  try {
    co_await CancelTaskRegattaCommand{.Place = place, .StartTime = start, .TaskId = taskId, .Replacement = replacement}
        .Execute();
    // This asks the task object from before the request whether the player held it. If so, the
    // progress counter starts again from 0 and the current task is read anew from its slot.
    if (task->IsSelfAssigned()) {
      co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
        model->SetTaskCounter(0);
      }).Execute();
      co_await GetRegattaStatus();
      if (_regattaContext->RegattaStatusCode() == RegattaStatusCode::Success && _regattaContext->RegattaBoat())
        _currentTask = _regattaContext->RegattaBoat()->Tasks().at(static_cast<size_t>(taskId));
    } else {
      co_await GetRegattaStatus();
    }
    Message::Regatta::Update::Publish();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("{0} CancelTask {1}", ACTIVE, MessageOf(std::current_exception())));
  }
}

// Gives up the player's own running task. Unlike CancelTask it makes no replacement here. An
// unknown task id is logged, since the lookup stands inside the try block, while a missing race
// throws.
Task<> RegattaActiveState::CancelAssignedTask(int32_t taskId) {
  if (IsExpired("RegattaActiveState CancelAssignedTask regatta has expired")) co_return;
  const Ref<RegattaActiveState> self(this);
  const RegattaRequestPlace place = Place();
  try {
    const Ref<RegattaTask> task = OwnTask(taskId);
    Message::Regatta::CancelActiveTask::Publish(task->DifficultyUid(), task->ConsumableUid(), task->Tokens(),
                                                task->Type(), task->Number(), task->Score());
    // The wait is cut off at the race's end: with a usual delay of 30 minutes and 10 minutes left,
    // the start is the end itself.
    const DateTime start =
        std::min(ITimeService::Now() + _regattaContext->RegattaConfig()->RegattaUsualTaskRecreationSeconds(),
                 _regattaContext->CurrentRegattaSeasonInfo()->EndDate());
    task->SetStartTime(start);
    co_await CancelAssignedTaskRegattaCommand{.Place = place, .StartTime = start, .TaskId = taskId}.Execute();
    co_await GetRegattaStatus();
    // Only a reply that arrived ends the current task here; after a failed refresh it stays, with
    // its subscriptions.
    if (_regattaContext->RegattaStatusCode() == RegattaStatusCode::Success) ClearCurrentTask();
    Message::Regatta::Update::Publish();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("{0} CancelAssignedTask {1}", ACTIVE, MessageOf(std::current_exception())));
  }
}

// Asks the server to start a waiting task now. A missing race is caught here and yields false,
// because Place is called inside the try block. The result is settled before the refresh, so a
// failed refresh does not turn a granted start into a refusal.
Task<bool> RegattaActiveState::SpeedupCancelTaskCommand(int32_t taskId) {
  if (IsExpired("RegattaActiveState SpeedupCancelTaskCommand regatta has expired")) co_return false;
  const Ref<RegattaActiveState> self(this);
  bool taken = false;
  try {
    co_await SpeedupCancelTaskRegattaCommand{.Place = Place(), .TaskId = taskId}.Execute();
    taken = true;
    co_await GetRegattaStatus();
    Message::Regatta::Update::Publish();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("{0} SpeedupCancelTaskCommand {1}", ACTIVE, MessageOf(std::current_exception())));
  }
  co_return taken;
}

// Has no catch of its own and leaves the context alone: a failure goes to the caller as it is.
Task<Ref<RegattaWorldTop>> RegattaActiveState::GetRegattaTop() {
  co_return co_await GetRegattaWorldTopCommand{.NeighborhoodId = _regattaContext->NeighbourhoodId(),
                                               .SeasonInfo = _regattaContext->CurrentRegattaSeasonInfo()}
      .Execute();
}

// Sends the final score, place, buoys and next league, then lets go of the regatta. A second call
// during the request waits for the first; the values and the place are read before the mark is
// set, so an error there leaves no mark behind.
Task<> RegattaActiveState::SaveRegattaResults() {
  const Ref<RegattaActiveState> self(this);
  if (_savingRegattaResults) {
    co_await _savingRegattaResults->GetTask();
    co_return;
  }
  Log("SaveRegattaResults");
  const Ref<RegattaBoat> boat = OwnBoat();
  const Ref<RegattaSeasonInfo> info = _regattaContext->CurrentRegattaSeasonInfo();
  // The next league is worked out here from the own boat's result and the league of this race, and
  // the server is told the outcome.
  const int next = RegattaExtension::CalculateNextLeague(
      boat, info, _regattaContext->RegattaConfig()->RegattaLeagueConfigs(), _regattaContext->Regatta()->League());
  const RegattaRequestPlace place = Place();
  _savingRegattaResults.emplace();
  try {
    co_await SetRegattaPlaceCommand{.Place = place,
                                    .Score = boat->Score(),
                                    .BoatPlace = boat->Place(),
                                    .NextLeague = next,
                                    .CheckpointsReached = boat->Checkpoints()}
        .Execute();
  } catch (...) {
    // A cancellation is neither logged nor stored as a failure, and it is not passed on, so the
    // steps below run after success, failure and cancellation alike.
    if (!IsCancellation(std::current_exception())) {
      _regattaContext->SetRegattaStatusCode(RegattaStatusCode::FailedUnknown);
      _regattaContext->SetRegatta(nullptr);
      Log::Error(Format("{0} SaveRegattaResults {1}", ACTIVE, MessageOf(std::current_exception())));
    }
  }
  // Emptied before it is completed, as in DoneTask, so that a waiter that resumes at once sees no
  // saving under way.
  TaskSource<> saving = std::move(*_savingRegattaResults);
  _savingRegattaResults.reset();
  saving.Complete();
  Provider()->ResetCurrentRegatta();
  ClearCurrentTask();
}

}  // namespace Tidewell
