/*
 * Runs the player's side of the regatta: it loads the config once the player's level allows, moves
 * between the regatta states, and answers questions about rewards, tasks, shuffles and the season
 * shop. Server calls go to the current state, which acts as the server interface, while the boat,
 * the race and the current calendar entry are kept in a context shared with the states. Lasting
 * progress is in two profile models, changed through update commands. State switches pass through
 * one queue, so they run one after another. Most queries need InitializeRegatta to have built the
 * config and context first.
 */
#include "game/regatta/logic/regatta_provider.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/skins/skin_commands.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_factory.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_states.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/content/commands/asset_references.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

namespace {

constexpr char NAME[] = "RegattaProvider";

Ref<ICurrentRegattaModel> Current() { return ProfileServiceUtility::GetModel<ICurrentRegattaModel>(); }
Ref<IRegattaModel> Season() { return ProfileServiceUtility::GetModel<IRegattaModel>(); }

std::string SeasonUid(const Ref<RegattaSeasonInfo>& info) {
  return info && info->RegattaSeasonConfig() ? info->RegattaSeasonConfig()->Uid() : std::string();
}

}  // namespace

// Below the first level the run ends with just a subscription, and OnUserLevelUp starts the
// initialisation later. Other methods can therefore be called while there is no config, context or
// state.
Task<> RegattaProvider::OnRun() {
  RegattaLoadingStep("FieldInitializing", false);
  _regattaInitialized = false;
  _userLevelProvider = co_await Session::Provider::RunAndGet<IUserLevelProvider>();
  RegattaLoadingStep("FieldInitializing", true);
  RegattaLoadingStep("RegattaInitializing", false);
  if (_userLevelProvider->LevelCount() < _initialRegattaLevel)
    _levelUpDisposable = Message::UserLevel::Increased::Subscribe(this, &RegattaProvider::OnUserLevelUp);
  else
    co_await InitializeRegatta();
  RegattaLoadingStep("RegattaInitializing", true);
}

void RegattaProvider::OnRelease() {
  // Set before anything is torn down, so that a queue loop in SwitchState stops at its next check
  // and new requests return at once.
  _released = true;
  _nextStatesQueue.clear();
  if (_state) _state->Dispose();
  if (_regattaContext) _regattaContext->SetRegatta(nullptr);
  if (_regattaConfig) _regattaConfig->Release();
  _levelUpDisposable = {};
}

Task<> RegattaProvider::InitializeRegatta() {
  RegattaLoadingStep("ReferencesLoading", false);
  _regattaConfig = co_await Load<RegattaConfig>(_regattaConfigReference, ReleaseTrigger());
  _regattaAssetsConfig = co_await Load<RegattaAssetsConfig>(_regattaAssetsConfigReference, ReleaseTrigger());
  RegattaLoadingStep("ReferencesLoading", true);
  RegattaLoadingStep("ConfigInitializing", false);
  // The calendar and seasons are read from the config by the context's users and the states, so it
  // is initialised before either is created.
  co_await _regattaConfig->Initialize();
  RegattaLoadingStep("ConfigInitializing", true);
  // One object per state serves for the provider's whole life: SwitchState disposes it on leaving
  // and initialises the same object again on return.
  _states = {{RegattaStateType::Idle, New<RegattaIdleState>()},
             {RegattaStateType::Active, New<RegattaActiveState>()},
             {RegattaStateType::Inactive, New<RegattaInactiveState>()},
             {RegattaStateType::Disabled, New<RegattaDisablesState>()}};
  _regattaContext = New<RegattaContext>(_regattaConfig, Ref<RegattaProvider>(this));
  // Not awaited, so OnRun can finish before the first switch does. Listeners learn that the
  // regatta is ready from the Initialized message.
  OnRegattaInitialized().Forget();
}

Task<> RegattaProvider::OnRegattaInitialized() {
  RegattaLoadingStep("SwitchState", false);
  co_await SwitchState(RegattaStateType::Disabled);
  RegattaLoadingStep("SwitchState", true);
  RegattaLoadingStep("InitializedMessage", false);
  // Set before the message goes out, so a listener that reacts at once finds the provider marked
  // as ready.
  _regattaInitialized = true;
  Message::Regatta::Initialized::Publish();
  RegattaLoadingStep("InitializedMessage", true);
  // The level is read afresh here, because it may have risen while the config loaded with no
  // subscription in place. If it is still too low, a new subscription waits for the skin level.
  if (_userLevelProvider->LevelCount() >= _activateSkinLevel) {
    LoadCurrentRegattaInfo();
    UpdateSkins();
  } else if (!_levelUpDisposable) {
    _levelUpDisposable = Message::UserLevel::Increased::Subscribe(this, &RegattaProvider::OnUserLevelUp);
  }
}

void RegattaProvider::OnUserLevelUp(const Message::UserLevel::Increased& message) {
  // The first of two thresholds: nothing has been loaded yet, and this level starts the loading.
  // The second, further down, opens the current regatta and its skins.
  if (!_regattaInitialized && !_regattaConfig && message.Level >= _initialRegattaLevel) {
    // Unsubscribed before the start, so that another level gained during the loading cannot start
    // a second initialisation.
    _levelUpDisposable = {};
    InitializeRegatta().Forget();
    return;
  }
  // Returning here keeps the subscription, so the next level gained is tested again.
  if (!_regattaInitialized || message.Level < _activateSkinLevel) return;
  _levelUpDisposable = {};
  LoadCurrentRegattaInfo();
  UpdateSkins();
  // The regatta under way is known from this level on: the sticker and the club show it at once, not "Soon".
  Message::Regatta::Update::Publish();
}

// Queues the request, and the first caller to find no switch running works the queue until it is
// empty. Later callers wait for that loop to end, not just for their own state. A state must not
// await a switch from inside its own Initialize: the loop would be waiting for the state while the
// state waited for the loop.
Task<> RegattaProvider::SwitchState(RegattaStateType requested) {
  if (_released) co_return;
  _nextStatesQueue.push_back(requested);
  if (_switchStateSource) {
    RegattaLoadingStep("StateSourceAwaiting", false);
    co_await _switchStateSource->GetTask();
    RegattaLoadingStep("StateSourceAwaiting", true);
    co_return;
  }
  // Its presence marks a running loop, so it must be set before the first await below.
  _switchStateSource.emplace();
  // Holds the provider alive across the awaits, even if its other owners let go of it meanwhile.
  const Ref<RegattaProvider> self(this);
  while (!_released && !_nextStatesQueue.empty()) {
    const RegattaStateType next = _nextStatesQueue.front();
    _nextStatesQueue.pop_front();
    const char* step = _state ? "SwitchStateInitializing" : "NewStateInitializing";
    try {
      RegattaLoadingStep(step, false);
      const Ref<IRegattaState> target = _states.at(next);
      if (!_state) {
        _state = target;
        Log::Info(Format("[Regatta] {0} SwitchState: {1}", NAME, EnumName(next)));
      } else {
        const RegattaStateType old = _state->StateType();
        // The old state is disposed before the new one is initialised, so the two never work on
        // the context together. A request for the state already held disposes it and initialises
        // it again.
        _state->Dispose();
        _state = target;
        Log::Info(Format("[Regatta] {0} SwitchState: {1} -> {2}", NAME, EnumName(old), EnumName(next)));
      }
      co_await _state->Initialize(Ref<IRegattaStateMachine>(this), _regattaContext);
      RegattaLoadingStep(step, true);
    } catch (...) {
      // Cancellation ends the loop, while other errors are logged and the queue goes on. The
      // target was assigned before its Initialize ran, so after a failure it is still the current
      // state, and both messages below are published.
      if (IsCancellation(std::current_exception())) throw;
      Log::Error("[RegattaProvider] Failed to switch regatta state. Error: " + MessageOf(std::current_exception()) +
                 "\n");
    }
    Message::Regatta::Update::Publish();
    Message::Regatta::StateChanged::Publish();
  }
  // Cleared before the waiters resume, so that a switch one of them asks for starts a drain of its own.
  TaskSource<> source = std::move(*_switchStateSource);
  _switchStateSource.reset();
  source.Complete();
  if (requested == RegattaStateType::Active) UpdateSkins();
}

RegattaStateType RegattaProvider::RegattaState() const {
  return _state ? _state->StateType() : RegattaStateType::Disabled;
}

std::string RegattaProvider::StateName() const { return EnumName(RegattaState()); }

// Each state implements the server interface, so the same call can have a different effect in
// each. Before the first switch there is no state to ask, and this throws.
IRegattaServer& RegattaProvider::Server() const {
  if (!_state) throw Error("Invalid state " + EnumName(RegattaStateType::Disabled));
  return *_state;
}

void RegattaProvider::LoadCurrentRegattaInfo() {
  try {
    const DateTime now = ITimeService::Now();
    const auto model = Current();
    const DateTime saved = model ? model->StartTime() : DateTime::UnixEpoch();
    RegattaLoadingStep("SavedInfo", false);
    // The saved start takes precedence over the clock, so a regatta that has ended but was not
    // reset remains the current one and its rewards can still be claimed. With the Unix epoch
    // saved, no ordinary entry matches and the clock decides.
    for (const Ref<RegattaSeasonInfo>& info : _regattaConfig->RegattaSeasonInfos())
      if (info->StartDate() == saved) {
        _regattaContext->SetCurrentRegattaSeasonInfo(info);
        Log::Info(
            Format("[Regatta] {0} LoadCurrentRegattaInfo: current saved regatta: {1} - {2}, {3}, current time {4}",
                   NAME, info->StartDate().ToText(), info->EndDate().ToText(), SeasonUid(info), now.ToText()));
        RegattaLoadingStep("SavedInfo", true);
        return;
      }
    RegattaLoadingStep("SavedInfo", true);
    RegattaLoadingStep("NewInfo", false);
    // This may set null, when the current time falls between two regattas.
    _regattaContext->SetCurrentRegattaSeasonInfo(FindCurrentRegattaInfo());
    RegattaLoadingStep("NewInfo", true);
    if (const auto info = _regattaContext->CurrentRegattaSeasonInfo())
      Log::Info(Format("[Regatta] {0} LoadCurrentRegattaInfo: current new regatta: {1} - {2} {3}", NAME,
                       info->StartDate().ToText(), info->EndDate().ToText(), SeasonUid(info)));
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("[{0}] Failed initialize regatta info. Error: {1}", NAME, MessageOf(std::current_exception())));
  }
}

// Clears the saved progress so that the next LoadCurrentRegattaInfo chooses by the clock. The
// context keeps its current entry, and the commands are not awaited, so a caller cannot count on
// the writes being finished on return.
void RegattaProvider::ResetCurrentRegatta() {
  if (_regattaContext)
    if (const auto info = _regattaContext->CurrentRegattaSeasonInfo())
      Log::Info(Format("[Regatta] {0} ResetCurrentRegatta: {1} - {2}, {3}", NAME, info->StartDate().ToText(),
                       info->EndDate().ToText(), SeasonUid(info)));
  UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
    model->SetStartTime(DateTime::UnixEpoch());
    model->SetTaskCounter(0);
    model->SetTasksBought(0);
    model->SetFlashShuffles({});
    model->SetStartPopupShown(false);
    model->SetCheckPointRewardsTaken(false);
    model->SetPlaceRewardsTaken(false);
    model->SetSeasonRewardTaken(false);
    // -1 stands for no report waiting, since 0 is a valid task index.
    model->SetUnreportedDoneTask(-1);
  })
      .Execute()
      .Forget();
  UpdateModelCommand<IRegattaModel>([](Ref<IRegattaModel> model) { model->SetSeasonRegattaSeen(false); })
      .Execute()
      .Forget();
}

Ref<RegattaBoat> RegattaProvider::GetSelfRegattaBoat() const {
  return _regattaContext ? _regattaContext->RegattaBoat() : nullptr;
}

Ref<RegattaSeasonInfo> RegattaProvider::GetCurrentRegattaInfo() const {
  return _regattaContext ? _regattaContext->CurrentRegattaSeasonInfo() : nullptr;
}

Ref<RegattaSeasonInfo> RegattaProvider::FindNextRegattaInfo() const {
  const DateTime now = ITimeService::Now();
  for (const Ref<RegattaSeasonInfo>& info : _regattaConfig->RegattaSeasonInfos())
    if (info->StartDate() > now) return info;
  Log::Error(Format("[Regatta|{0} Unable to FindNextRegattaInfo", StateName()));
  return nullptr;
}

Ref<RegattaSeasonInfo> RegattaProvider::FindPreviousRegattaInfo() const {
  const DateTime now = ITimeService::Now();
  Ref<RegattaSeasonInfo> previous;
  for (const Ref<RegattaSeasonInfo>& info : _regattaConfig->RegattaSeasonInfos())
    if (info->StartDate() < now) previous = info;
  if (!previous) Log::Error(Format("[Regatta|{0} Unable to FindPreviousRegattaInfo", StateName()));
  return previous;
}

// Finds the first future entry whose season differs from that of the entry before it. For seasons
// A, A, B, with B still to come, it returns the start of the third entry. DateTime::Min means that
// no such change lies ahead.
DateTime RegattaProvider::GetNextSeasonStartDate() const {
  const DateTime now = ITimeService::Now();
  const auto& infos = _regattaConfig->RegattaSeasonInfos();
  for (size_t i = 1; i < infos.size(); ++i)
    if (SeasonUid(infos[i]) != SeasonUid(infos[i - 1]) && infos[i]->StartDate() > now) return infos[i]->StartDate();
  return DateTime::Min();
}

Ref<RegattaSeasonInfo> RegattaProvider::FindCurrentRegattaInfo() const {
  const DateTime now = ITimeService::Now();
  for (const Ref<RegattaSeasonInfo>& info : _regattaConfig->RegattaSeasonInfos())
    if (info->StartDate() <= now && now < info->EndDate()) return info;
  return nullptr;
}

Tidewell::RegattaStatusCode RegattaProvider::GetRegattaStatusCode() const {
  return _regattaContext->RegattaStatusCode();
}

Ref<RegattaResponse> RegattaProvider::GetRegatta() const { return _regattaContext->Regatta(); }

// During a regatta the server's reply decides the league. Otherwise it is worked out from the
// clan's saved league and the regattas since its last, which also covers a player without a clan.
int32_t RegattaProvider::GetLeague() const {
  const auto info = _regattaContext->CurrentRegattaSeasonInfo();
  if (info && !info->IsExpired() && _regattaContext->Regatta()) return _regattaContext->Regatta()->League();
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  return RegattaUtilities::RecalculatedRegattaCurrentLeagueWithSkippedRegattas(
      clans ? clans->GetNeighborhoodModel() : nullptr, *_regattaConfig, _regattaConfig->GetLastRegattaStartTime());
}

Task<> RegattaProvider::GetRegattaStatus() { return Server().GetRegattaStatus(); }

Task<> RegattaProvider::WhenStateSettled() {
  const Ref<RegattaProvider> self(this);
  if (_switchStateSource) co_await _switchStateSource->GetTask().Settled();
  if (!_regattaContext) co_return;
  // The request is looked up after the switch has ended, so one that the new state began is waited
  // for too.
  if (const auto request = _regattaContext->StatusRequest()) co_await request->Settled();
}
Task<bool> RegattaProvider::TakeTask(int32_t taskId) { return Server().TakeTask(taskId); }
Task<> RegattaProvider::CancelAssignedTask(int32_t taskId) { return Server().CancelAssignedTask(taskId); }
Task<> RegattaProvider::CancelTask(int32_t taskId) { return Server().CancelTask(taskId); }
Task<bool> RegattaProvider::SpeedupCancelTaskCommand(int32_t taskId) {
  return Server().SpeedupCancelTaskCommand(taskId);
}
Task<Ref<RegattaWorldTop>> RegattaProvider::GetRegattaTop() { return Server().GetRegattaTop(); }
Ref<RegattaTask> RegattaProvider::CurrentTask() const { return _state ? _state->CurrentTask() : nullptr; }

bool RegattaProvider::NeedShowStartPopup() const {
  const auto model = Current();
  return model && !model->StartPopupShown();
}

Task<> RegattaProvider::StartPopupShown() {
  return UpdateModelCommand<ICurrentRegattaModel>(
             [](Ref<ICurrentRegattaModel> model) { model->SetStartPopupShown(true); })
      .Execute();
}

// The cards can be claimed once the regatta has expired, while the state is still Active, and if
// the boat reached at least one buoy. Missing data gives false here, while GetCheckpointRewards
// throws for it.
bool RegattaProvider::HasUnTakenCheckPointsRewards() const {
  const auto info = GetCurrentRegattaInfo();
  if (RegattaState() != RegattaStateType::Active || !info || !info->IsExpired()) return false;
  const auto model = Current();
  if (!model || model->CheckPointRewardsTaken() || info->CheckPoints().empty()) return false;
  const auto boat = GetSelfRegattaBoat();
  if (!boat) return false;  // A failed status request takes the boat away while the state stays.
  return std::ranges::any_of(info->CheckPoints(),
                             [&](const Ref<RegattaCheckpoint>& point) { return point->Score() <= boat->Score(); });
}

std::vector<ConsumableInfo> RegattaProvider::GetCheckpointRewards() const {
  const auto boat = GetSelfRegattaBoat();
  const auto info = GetCurrentRegattaInfo();
  if (!boat || !info) throw NotFoundError("[Regatta] No own boat or current regatta for the buoys' cards");
  std::vector<ConsumableInfo> rewards;
  for (const Ref<RegattaCheckpoint>& point : info->CheckPoints())
    if (point->Score() <= boat->Score()) rewards.push_back(point->Reward());
  return rewards;
}

bool RegattaProvider::HasUnTakenRegattaRewards() const {
  const auto info = GetCurrentRegattaInfo();
  if (RegattaState() != RegattaStateType::Active || !info || !info->IsExpired()) return false;
  if (const auto boat = GetSelfRegattaBoat())
    if (boat->Place() > static_cast<int>(info->RegattaSeasonConfig()->RegattaPlaceRewards().size())) return false;
  const auto model = Current();
  return model && !model->PlaceRewardsTaken();
}

Task<> RegattaProvider::TakeRewards() {
  // The place rewards are recorded first and without finalising, so the results are saved and the
  // switch to Idle is made once, by the second call.
  co_await TakeRegattaRewards(false);
  co_await TakeCheckpointRewards();
}

// Records that the place rewards were taken and grants nothing itself. With finalizeResults it
// also closes the regatta, provided the buoys' cards were taken before.
Task<> RegattaProvider::TakeRegattaRewards(bool finalizeResults) {
  Log::Info(Format("[Regatta|{0} TakeRegattaRewards", StateName()));
  co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
    model->SetPlaceRewardsTaken(true);
  }).Execute();
  const auto model = Current();
  if (finalizeResults && model && model->CheckPointRewardsTaken() && model->PlaceRewardsTaken())
    co_await SaveAndSwitchStateToIdle("TakeRegattaRewards");
}

Task<> RegattaProvider::TakeCheckpointRewards() {
  // In Idle the regatta is already closed, so a repeated call must not save the results again.
  if (RegattaState() == RegattaStateType::Idle) co_return;
  Log::Info(Format("[Regatta|{0} TakeCheckpointRewards", StateName()));
  co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
    model->SetCheckPointRewardsTaken(true);
  }).Execute();
  const auto model = Current();
  // The place flag is not tested here, so a caller that also takes the place rewards records them
  // first, as TakeRewards does.
  if (model && model->CheckPointRewardsTaken()) co_await SaveAndSwitchStateToIdle("TakeCheckpointRewards");
}

// Saves through the current state before asking for the switch, because the switch disposes that
// state. The caller's name is taken by value so that it outlives the await. The switch is not
// awaited; WhenStateSettled can be used for that.
Task<> RegattaProvider::SaveAndSwitchStateToIdle(std::string caller) {
  if (!_state) throw Error("Invalid state " + EnumName(RegattaStateType::Disabled));
  co_await _state->SaveRegattaResults();
  Log::Info(
      Format("[Regatta|{0}] {1}: results saved, switch to {2}", StateName(), caller, EnumName(RegattaStateType::Idle)));
  SwitchState(RegattaStateType::Idle).Forget();
}

std::vector<ConsumableInfo> RegattaProvider::GetRegattaRewards() const {
  const auto boat = GetSelfRegattaBoat();
  if (!boat) throw NotFoundError("[Regatta] No own boat for the place's rewards");
  return _regattaConfig->GetRewardsForPlace(boat->Place());
}

// Finds the clan's place in the season's top and the reward for it. A regatta that does not close
// its season, or a clan missing from the top, gives a default result; a place outside the rewarded
// ranges comes back with no reward.
Task<RegattaSeasonReward> RegattaProvider::GetSeasonRewards() {
  const auto info = GetCurrentRegattaInfo();
  if (!info) throw NotFoundError("[Regatta] No current regatta for the season's reward");
  if (!info->IsLastOfSeason()) co_return RegattaSeasonReward{};
  const Ref<RegattaWorldTop> top = co_await GetRegattaTop();
  // Read after the await, because the context's boat can change while the top is being fetched.
  const auto boat = GetSelfRegattaBoat();
  if (!boat) throw NotFoundError("[Regatta] No own boat for the season's reward");
  const auto& last = top->Last();
  const auto found =
      std::ranges::find_if(last, [&](const auto& item) { return item->Id() == boat->NeighbourhoodId(); });
  if (found == last.end()) co_return RegattaSeasonReward{};
  // Places count from 1, so the clan at index 2 is third.
  const int place = static_cast<int>(found - last.begin()) + 1;
  for (const RegattaPlaceRewardConfig& range : info->RegattaSeasonConfig()->RegattaPlaceRewards()) {
    // Both ends of a range belong to it: a range from 4 to 10 covers place 4 and place 10. A range
    // without a reward is passed over.
    if (place < range.From() || place > range.To() || !range.Reward()) continue;
    const auto config = As<IConsumableConfig>(range.Reward()->GetConsumableConfig());
    Ref<ItemConsumableConfig> item =
        co_await ConsumableUtility::TryGetConsumableConfigByUid(config ? config->Uid() : std::string());
    co_return RegattaSeasonReward{place,
                                  ConsumableInfo{.ItemConsumableConfig = item, .Count = range.Reward()->Count()}};
  }
  co_return RegattaSeasonReward{place, std::nullopt};
}

bool RegattaProvider::IsSeasonRewardPending() const {
  const auto info = GetCurrentRegattaInfo();
  const auto model = Current();
  return info && info->IsExpired() && info->IsLastOfSeason() && model && !model->SeasonRewardTaken();
}

Task<> RegattaProvider::TakeSeasonReward(ConsumableInfo reward) {
  // The grant and its record reach the server in one batch, so a quit can lose neither or both.
  const HeldStateWrites writes("RegattaSeasonReward");
  // The grant comes before the flag: if it throws, the flag stays unset and IsSeasonRewardPending
  // still answers true.
  co_await AddConsumablesCommand{.Consumables = {{reward.ItemConsumableConfig, reward.Count}},
                                 .SourceActionName = Global::Analytics::ChangeResourceReasons::REGATTA_REWARD_REASON}
      .Execute();
  co_await UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
    model->SetSeasonRewardTaken(true);
  }).Execute();
}

bool RegattaProvider::IsExpiredForTakeRewards() const {
  const auto info = GetCurrentRegattaInfo();
  if (!info) throw NotFoundError("[Regatta] No current regatta");
  // Measured from the start by the interval between regattas, not by the entry's EndDate, so this
  // can differ from IsExpired.
  return ITimeService::Now() > info->StartDate() + _regattaConfig->RegattasInterval();
}

// The task id is an index into the boat's task list. An empty slot or an index out of range is
// logged and costs 0, as does a task whose start time has come.
int32_t RegattaProvider::GetSpeedupCost(int32_t taskId) const {
  const auto boat = GetSelfRegattaBoat();
  if (!boat) throw NotFoundError("[Regatta] No own boat for a speed-up");
  if (taskId < 0 || static_cast<size_t>(taskId) >= boat->Tasks().size() || !boat->Tasks()[taskId]) {
    Log::Error(Format("[Regatta] {0} GetSpeedupCost: invalid {1}", NAME, taskId));
    return 0;
  }
  const Ref<RegattaTask>& task = boat->Tasks()[taskId];
  const DateTime now = ITimeService::Now();
  // The price follows the time still left: a task that starts in 90 minutes is priced for 90
  // minutes, and less as the start comes nearer.
  if (task->StartTime() > now) return _regattaAssetsConfig->SpeedupTimeCostsConfig()->GetCost(task->StartTime() - now);
  Log::Info(Format("[Regatta] {0} GetSpeedupCost: task {1} no needs to speedup", NAME, taskId));
  return 0;
}

const RegattaLeagueConfig& RegattaProvider::GetCurrentLeagueConfig() const {
  const auto reply = _regattaContext->Regatta();
  if (!reply) throw NotFoundError("[Regatta] No race for the league");
  // Leagues count from 1, so league 3 reads index 2. A league outside the configured ones makes
  // at() throw, and so does 0, which wraps to a huge index.
  return _regattaConfig->RegattaLeagueConfigs().at(static_cast<size_t>(reply->League() - 1));
}

int32_t RegattaProvider::TaskLimit() const {
  const auto model = Current();
  return GetCurrentLeagueConfig().TasksLimit() + (model ? model->TasksBought() : 0);
}

Task<> RegattaProvider::BuyTask() {
  const auto boat = GetSelfRegattaBoat();
  if (!boat) throw NotFoundError("[Regatta] No own boat to buy a task for");
  // The price is worked out before the payment, and the purchase is recorded after it, so a
  // payment that throws leaves the task limit as it was.
  const int price = RegattaExtension::GetBuyTaskPrice(_regattaConfig);
  co_await SpendConsumablesCommand{.ConsumableUid = Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                   .ConsumableCount = price,
                                   .SpendReason = Global::Analytics::ChangeResourceReasons::BUY_REGATTA_TASK,
                                   .SpendObjectName = "",
                                   .DisablePopup = true}
      .Execute();
  const int done = RegattaExtension::GetSelfCompletedTaskCount(boat->Tasks());
  const int limit = GetCurrentLeagueConfig().TasksLimit();
  co_await UpdateModelCommand<ICurrentRegattaModel>([done, limit](Ref<ICurrentRegattaModel> model) {
    // Adds one task, or more if the tasks done already exceed the league's limit, so that
    // TaskLimit does not end up below them. With a limit of 5, none bought and 7 done, max(1, 2)
    // stores 2 and TaskLimit gives 7.
    model->SetTasksBought(std::max(model->TasksBought() + 1, done - limit));
  }).Execute();
}

// Takes the payment and nothing else; ShuffleCheckpoints draws the cards again and records the
// shuffle.
Task<> RegattaProvider::BuyShuffle() {
  co_await SpendConsumablesCommand{.ConsumableUid = Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                   .ConsumableCount = _regattaConfig->ShufflePrice(),
                                   .SpendReason = Global::Analytics::ChangeResourceReasons::REGATTA_SHUFFLE_REASON,
                                   .DisablePopup = true}
      .Execute();
}

int32_t RegattaProvider::GetPassedPoints() const {
  const auto boat = GetSelfRegattaBoat();
  const auto info = GetCurrentRegattaInfo();
  if (!boat || !info) throw NotFoundError("[Regatta] No own boat or current regatta for the buoys passed");
  const int score = RegattaExtension::GetScoreAndCompleteCount(boat).second;
  const int passed = static_cast<int>(std::ranges::count_if(
      info->CheckPoints(), [&](const Ref<RegattaCheckpoint>& point) { return point->Score() <= score; }));
  // Capped by the league's number of buoys: with 5 reached and 4 in the league, the result is 4.
  return std::min(passed, GetCurrentLeagueConfig().Checkpoints());
}

void RegattaProvider::ShuffleCheckpoints(std::vector<int32_t> checkPointsToShuffle) {
  if (const auto info = GetCurrentRegattaInfo()) info->ShuffleCheckpoints(checkPointsToShuffle);
  // The list is copied into the command, which is not awaited and may outlive this call. Each call
  // adds an entry at the end, even for an empty list, so it counts as a shuffle made in
  // GetShufflesLeft.
  UpdateModelCommand<ICurrentRegattaModel>([checkPointsToShuffle](Ref<ICurrentRegattaModel> model) {
    auto shuffles = model->FlashShuffles();
    shuffles.push_back(checkPointsToShuffle);
    model->SetFlashShuffles(shuffles);
  })
      .Execute()
      .Forget();
}

int32_t RegattaProvider::GetShufflesLeft() const {
  const auto model = Current();
  const int made = model ? static_cast<int>(model->FlashShuffles().size()) : 0;
  // The history does not tell free shuffles from paid ones, so it can outgrow the free number: 3
  // free and 5 made give 0, not -2.
  return std::max(0, _regattaConfig->FreeShuffles() - made);
}

bool RegattaProvider::IsShopSeen() const {
  const auto model = Season();
  return model && model->SeasonShopSeen();
}

void RegattaProvider::MarkShopSeen() {
  UpdateModelCommand<IRegattaModel>([](Ref<IRegattaModel> model) { model->SetSeasonShopSeen(true); })
      .Execute()
      .Forget();
}

bool RegattaProvider::IsShopItemBought(int32_t shopItemId) const {
  const auto model = Season();
  if (!model) return false;
  // SeasonBought returns a new vector on each call, so it is kept in a local for both iterators to
  // come from the same one.
  const auto bought = model->SeasonBought();
  return std::ranges::find(bought, shopItemId) != bought.end();
}

void RegattaProvider::MarkShopItemBought(int32_t shopItemId) {
  UpdateModelCommand<IRegattaModel>([shopItemId](Ref<IRegattaModel> model) {
    auto bought = model->SeasonBought();
    // The whole list is read and written back with the id added. Ids are not checked for
    // duplicates, which makes no difference to IsShopItemBought.
    bought.push_back(shopItemId);
    model->SetSeasonBought(bought);
  })
      .Execute()
      .Forget();
  Log::Info(Format("[Regatta|{0} MarkShopItemBought {1}", StateName(), shopItemId));
}

int32_t RegattaProvider::GetLastPlace() const {
  const auto model = Season();
  return model ? model->LastPlace() : 0;
}

// Tells whether both the clan and the player's membership date from before the start. It can also
// write to the state, by filling in a join time that was never recorded.
bool RegattaProvider::CanJoinRegattaAfterStart() {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  if (!clan) return false;
  const auto info = GetCurrentRegattaInfo();
  if (!info) throw NotFoundError("[Regatta] No current regatta to join");
  const int64_t start = ToServerTime(info->StartDate());
  // The start is in seconds and the id is compared with it in thousandths: for a start of 1000, an
  // id of 1000001 is refused.
  if (clan->Id() > start * 1000) return false;
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  if (!state) return false;
  // An unrecorded join time is set to one hour before the start, which passes the test below. A
  // recorded time equal to the start does not pass.
  if (state->NeighborhoodJoinTime() == 0) state->SetNeighborhoodJoinTime(start - 3600);
  return state->NeighborhoodJoinTime() < start;
}

Ref<RegattaTaskFactory> RegattaProvider::CreateTaskFactory() const {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  // Without a clan the factory gets 0 as the clan's id.
  return New<RegattaTaskFactory>(_regattaConfig, GetCurrentRegattaInfo(), clan ? clan->Id() : 0);
}

void RegattaProvider::TryClearSeasonShop(DateTime seasonStart) {
  const auto model = Season();
  // The stored start tells which season the marks belong to, so repeated calls within a season
  // keep the purchases. A different date clears them and stores the new one in the same command.
  if (model && model->SeasonShopStartTime() == seasonStart) return;
  UpdateModelCommand<IRegattaModel>([seasonStart](Ref<IRegattaModel> model) {
    model->SetSeasonShopStartTime(seasonStart);
    model->SetSeasonBought({});
    model->SetSeasonShopSeen(false);
  })
      .Execute()
      .Forget();
  Log::Info("[Regatta] RegattaProvider Reset SeasonShopStartTime, new season " + SeasonUid(GetCurrentRegattaInfo()));
}

void RegattaProvider::UpdateSkins() {
  PreloadNextSkin().Forget();
  if (!GetCurrentRegattaInfo())
    Log::Info(Format("[Regatta] {0} LoadCurrentRegattaInfo: no regatta info, current time: {1}", NAME,
                     ITimeService::Now().ToText()));
  ActivateSkin().Forget();
}

Task<> RegattaProvider::PreloadNextSkin() {
  // The skins' bundles are part of the starter pack, so there is nothing to download ahead.
  const auto info = RegattaState() == RegattaStateType::Active ? FindCurrentRegattaInfo() : FindNextRegattaInfo();
  if (!info || !info->RegattaSeasonConfig()) co_return;
  if (!_regattaAssetsConfig->GetBundleReference(SeasonUid(info)).IsSet())
    Log::Info("[Regatta] RegattaProvider PreloadNextSkin: no bundleReference for " + SeasonUid(info));
}

// Shows the skin of the current regatta's season, or of the next one between regattas. Errors
// other than cancellation end in the log, since UpdateSkins does not await the result.
Task<> RegattaProvider::ActivateSkin() {
  try {
    Ref<RegattaSeasonInfo> info = GetCurrentRegattaInfo();
    if (!info) info = FindNextRegattaInfo();
    if (!info) throw NotFoundError("no current or next regatta");
    std::vector<std::string> others;
    for (const Ref<RegattaSeasonConfig>& season : _regattaConfig->RegattaSeasons().RegattaSeasonConfigs())
      if (season->Uid() != SeasonUid(info)) others.push_back(season->Uid());
    RegattaLoadingStep("DeactivateSkins", false);
    // The other seasons' skins are switched off before the bundle is checked, so a season without
    // a bundle still removes the skin of the one before.
    co_await DeactivateSkinsCommand{.SkinsUids = others}.Execute();
    RegattaLoadingStep("DeactivateSkins", true);
    if (!_regattaAssetsConfig->GetBundleReference(SeasonUid(info)).IsSet()) {
      Log::Info("[Regatta] RegattaProvider PreloadNextSkin: no bundleReference for " + SeasonUid(info));
      co_return;
    }
    Log::Info("[Regatta] RegattaProvider ActivateSkin: activate skin " + SeasonUid(info));
    RegattaLoadingStep("ActivateSkins", false);
    co_await ActivateSkinsCommand{.SkinsUids = {SeasonUid(info)}}.Execute();
    RegattaLoadingStep("ActivateSkins", true);
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(Format("[{0}] Failed Activate Skin. Error: {1}", NAME, MessageOf(std::current_exception())));
  }
}

REGISTER_STORED(RegattaProvider);

}  // namespace Tidewell
