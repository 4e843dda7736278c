/*
 * Runs the race outside its active phase. Idle finds the clan and the season and asks the server
 * for the status; the answer leads to active, keeps the race idle or falls back to inactive, which
 * waits for a clan or for a season to start or end and then returns to idle. The states pass data
 * on through the shared context and reach the machine by a weak reference; Initialize sets both,
 * so it has to come before any request. Dispose ends the subscriptions of a stay.
 */
#include "game/regatta/logic/regatta_states.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/regatta_provider.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/server/regatta_server_commands.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

std::string RegattaBaseState::Name(RegattaStateType type) { return EnumName(type); }

std::string RegattaBaseState::SeasonUid(const Ref<RegattaSeasonInfo>& info) {
  return info && info->RegattaSeasonConfig() ? info->RegattaSeasonConfig()->Uid() : std::string();
}

Ref<INeighborhoodService> RegattaBaseState::Clans() { return Session::Service::Get<INeighborhoodService>(); }

// Status and reply are both in the context before the await, so code that runs while the reply
// initializes already sees the new pair. A null response clears the previous reply and has nothing
// to initialize.
Task<> RegattaBaseState::StoreReply(Ref<RegattaContext> context, RegattaStatusReply reply) {
  context->SetRegattaStatusCode(reply.Status);
  context->SetRegatta(reply.Response);
  if (reply.Response) co_await reply.Response->Initialize();
}

Task<> RegattaBaseState::Refuse() const {
  throw Error("Invalid state " + Name(StateType()));
  // Never reached, but it makes this function a coroutine, so the error travels in the task to
  // whoever awaits it.
  co_return;
}

// Refuse throws, so a call in the wrong state ends in an error and not in the false that would
// mean the server's refusal. The two requests below work the same way.
Task<bool> RegattaBaseState::TakeTask(int32_t) {
  co_await Refuse();
  co_return false;
}

Task<bool> RegattaBaseState::SpeedupCancelTaskCommand(int32_t) {
  co_await Refuse();
  co_return false;
}

Task<Ref<RegattaWorldTop>> RegattaBaseState::GetRegattaTop() {
  co_await Refuse();
  co_return nullptr;
}

Ref<RegattaProvider> RegattaBaseState::Provider() const { return _regattaContext->RegattaProvider(); }

// The context holds the provider weakly, so one that no longer exists counts as released too.
bool RegattaBaseState::IsTownLeft() const {
  const auto provider = Provider();
  return !provider || provider->IsReleased();
}

// Not awaited, because a switch completes only once its queue is drained: an Initialize that runs
// within a switch could end up waiting for itself. Without a machine the request is dropped.
void RegattaBaseState::RequestSwitch(RegattaStateType state) const {
  if (const auto machine = _stateMachine.Lock()) machine->SwitchState(state).Forget();
}

// Used by the timer handlers. A switch runs Dispose, which drops the very subscription being
// served, so it is put off until the timer's event has returned. The reference to itself keeps the
// state alive over that frame, since the callers forget the task.
Task<> RegattaBaseState::SwitchNextFrame(RegattaStateType state, std::string why) {
  const Ref<RegattaBaseState> self(this);
  co_await NextFrame();
  Log(Format("{0}, switch to {1}", why, Name(state)));
  RequestSwitch(state);
}

void RegattaBaseState::Log(const std::string& text) const {
  Log::Info(Format("[Regatta|{0}] {1}", Name(StateType()), text));
}

// Subscribes to nothing and asks for no switch, so leaving this state is up to someone else.
Task<> RegattaDisablesState::Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) {
  RegattaLoadingStep("DisableStateInitializing", false);
  RegattaLoadingStep("DisableStateInitializing", true);
  _stateMachine = stateMachine;
  _regattaContext = std::move(context);
  co_return;
}

Task<> RegattaIdleState::Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) {
  _stateMachine = stateMachine;
  _regattaContext = std::move(context);
  // Subscribed before the clan is requested below, so that a change which the request itself
  // brings in is not missed.
  _clanChanged = Clans()->NeighborhoodChangedEvent().Subscribe(this, &RegattaIdleState::OnNeighborhoodUpdated);
  RegattaLoadingStep("IdleStateInitializing", false);
  // Cleared first, so that a season found further down can only come from LoadCurrentRegattaInfo
  // and not from the previous stay.
  _regattaContext->SetCurrentRegattaSeasonInfo(nullptr);
  RegattaLoadingStep("IdleUserRequesting", false);
  // Started over after an unanswered status, the player has been told of the outage already.
  const bool quiet = _unansweredInARow > 0;
  co_await Neighborhood::RequestUserNeighborhoodCommand{.Quiet = quiet}.Execute();
  RegattaLoadingStep("IdleUserRequesting", true);

  const Ref<NeighborhoodModel> clan = Clans()->GetNeighborhoodModel();
  const Ref<RegattaProvider> provider = Provider();
  if (clan && clan->Id() != 0) {
    _regattaContext->SetNeighbourhoodId(clan->Id());
    _nextRegattaInfo = provider->FindNextRegattaInfo();
    if (_nextRegattaInfo && _nextRegattaInfo->StartTimer())
      _nextStarted =
          _nextRegattaInfo->StartTimer()->CompletedEvent.Subscribe(this, &RegattaIdleState::OnRegattaStarted);
    provider->LoadCurrentRegattaInfo();
    provider->UpdateSkins();
    // With no current season nothing is asked: the state waits for the next season's start timer
    // or a change of clan.
    if (const auto info = _regattaContext->CurrentRegattaSeasonInfo()) {
      Log(Format("Current regatta {0}, start {1}, end {2}", SeasonUid(info), info->StartDate().ToText(),
                 info->EndDate().ToText()));
      // Not awaited here, since its answer may await a switch while this Initialize is still part
      // of one. The context keeps the task so that others can find it while it runs.
      const Task<> request = GetRegattaStatus(quiet);
      _regattaContext->SetStatusRequest(request);
      // A new source for each stay; Dispose cancels it and so ends a pending wait to start over.
      _leaving.emplace();
      StartOverIfUnanswered(request, _leaving->Token()).Forget();
      request.Forget();
    }
    RegattaLoadingStep("IdleStateInitializing", true);
    co_return;
  }
  // A stored clan that the clan server could not be asked about is no lost clan: the regatta's progress stays, and
  // the inactive state comes back here once the clan service finds the clan.
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  Log(Format("No neighborhood, switch to {0}", Name(RegattaStateType::Inactive)));
  if (!state || state->NeighborhoodId() == 0) provider->ResetCurrentRegatta();
  RequestSwitch(RegattaStateType::Inactive);
  RegattaLoadingStep("IdleStateInitializing", true);
}

// A request made this way is not quiet, and its failure starts no wait to try again; only the
// request made in Initialize is watched for that.
Task<> RegattaIdleState::GetRegattaStatus() { return GetRegattaStatus(false); }

Task<> RegattaIdleState::GetRegattaStatus(bool quiet) {
  const Ref<RegattaIdleState> self(this);
  const Ref<RegattaContext> context = _regattaContext;
  // _stays grows at each Dispose, so it tells a new stay from the old one even when the state is
  // idle again. Asked in stay 3, a reply that arrives after a restart finds 4 and is dropped
  // before it touches the context.
  const uint64_t stay = _stays;
  try {
    const Ref<RegattaProvider> provider = Provider();
    RegattaStatusReply reply =
        co_await GetRegattaCommand{.NeighborhoodId = context->NeighbourhoodId(),
                                   .SeasonInfo = context->CurrentRegattaSeasonInfo(),
                                   .CanJoinRegattaAfterStart = provider->CanJoinRegattaAfterStart(),
                                   .Quiet = quiet}
            .Execute();
    // An answer to a stay in this state that has ended is for a race that another state runs now: it switches nothing.
    if (provider->IsReleased() || _stays != stay) co_return;
    // Stored before any switch, so that the next state finds the reply in the context.
    co_await StoreReply(context, reply);
    const auto machine = _stateMachine.Lock();
    switch (reply.Status) {
      case RegattaStatusCode::Success:
      case RegattaStatusCode::FailedNoRegattaYetNeedTasks:
        co_await machine->SwitchState(RegattaStateType::Active);
        break;
      case RegattaStatusCode::FailedImmatureNeighborhood:
      case RegattaStatusCode::FailedNeighborhoodJoinedRegattaWithoutThisPlayer:
        if (provider->IsExpiredForTakeRewards()) {
          // The reset comes before the restart; otherwise idle could load the same season, get the
          // same answer and go round again.
          provider->ResetCurrentRegatta();
          co_await machine->SwitchState(RegattaStateType::Idle);
          break;
        }
        // The race stays idle, but the answer says that the clan sails from the next regatta: the sticker counts to
        // that start from now on, as the countdown does.
        Message::Regatta::Update::Publish();
        break;
      // FailedCannotCreateNewRegatta and FailedUnknown end up here.
      default:
        Log(Format("StatusCode {0}, switch to {1}", EnumName(reply.Status), Name(RegattaStateType::Inactive)));
        co_await machine->SwitchState(RegattaStateType::Inactive);
    }
  } catch (...) {
    context->SetRegattaStatusCode(RegattaStatusCode::FailedUnknown);
    // Passed on for StartOverIfUnanswered, which awaits the same task: swallowed here, the failure
    // would count as an answer and set its counter back to zero.
    throw;
  }
}

// A status that could not be asked (no connection, an answer cut off or garbled) leaves the race idle with nothing to
// wake it but a tap: the state starts over by itself, after 30 seconds, then twice as long each time up to 5 minutes.
Task<> RegattaIdleState::StartOverIfUnanswered(Task<> request, CancellationToken token) {
  const Ref<RegattaIdleState> self(this);
  try {
    co_await request;
    // Any status code counts as an answer, even a refusal; only an exception lengthens the wait.
    _unansweredInARow = 0;
    co_return;
  } catch (...) {
    // A cancelled request is no outage, so it neither counts nor leads to a restart.
    if (IsCancellation(std::current_exception())) throw;
  }
  // The counter is read before it is raised. Failures one to five give 0, 1, 2, 3 and 4 doublings:
  // 30, 60, 120 and 240 seconds, then 480, which is cut to 300. The limit of 4 keeps the shift
  // small however long the outage lasts.
  const int doublings = std::min(_unansweredInARow++, 4);
  co_await Delay(std::min<TimeSpan>(Seconds(30) * (1 << doublings), Minutes(5)), token);
  const auto machine = _stateMachine.Lock();
  // The token already ends the wait when the state is left; this also covers a machine that is
  // gone.
  if (!machine || machine->RegattaState() != RegattaStateType::Idle) co_return;
  Log("status unanswered, switch to Idle");
  RequestSwitch(RegattaStateType::Idle);
}

// _unansweredInARow is not cleared here, since each restart passes through this method: at zero,
// every wait would be 30 seconds again and no later request would be quiet.
void RegattaIdleState::Dispose() {
  ++_stays;
  if (_leaving) _leaving->Cancel();
  _leaving.reset();
  _clanChanged = {};
  _nextStarted = {};
  _nextRegattaInfo = nullptr;
}

// A missing clan and the id 0 are treated alike. A valid clan asks for Idle although the state is
// idle already, because only a fresh Initialize looks up the season and asks the status for the
// new id.
void RegattaIdleState::OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan) {
  const int64_t id = clan ? clan->Id() : 0;
  _regattaContext->SetNeighbourhoodId(id);
  const RegattaStateType next = id != 0 ? RegattaStateType::Idle : RegattaStateType::Inactive;
  Log(Format("{0} neighborhood, switch to {1}", id != 0 ? "valid" : "no", Name(next)));
  RequestSwitch(next);
}

void RegattaIdleState::OnRegattaStarted(Ref<Timer>) {
  const auto machine = _stateMachine.Lock();
  // Dispose drops this subscription, so another current state is not expected here. It is logged,
  // and the race that runs by then is not pulled back to idle.
  if (!machine || machine->RegattaState() != RegattaStateType::Idle) {
    Log::Error(Format("[Regatta|{0}] invalid current state {1}", Name(StateType()),
                      machine ? Name(machine->RegattaState()) : std::string("none")));
    return;
  }
  SwitchNextFrame(RegattaStateType::Idle, "regatta started").Forget();
}

Task<> RegattaInactiveState::Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) {
  RegattaLoadingStep("InactiveStateInitializing", false);
  RegattaLoadingStep("NeighborhoodServiceAwaiting", false);
  // Machine and context are stored only after this wait for the clan service, so requests have to
  // hold off until Initialize is done.
  const Ref<INeighborhoodService> clans = co_await Session::Service::RunAndGet<INeighborhoodService>();
  RegattaLoadingStep("NeighborhoodServiceAwaiting", true);
  _stateMachine = stateMachine;
  _regattaContext = std::move(context);
  _clanChanged = clans->NeighborhoodChangedEvent().Subscribe(this, &RegattaInactiveState::OnNeighborhoodUpdated);
  _currentRegattaSeasonInfo = _regattaContext->CurrentRegattaSeasonInfo();
  // The end of an expired season has passed already, so only a season still running is waited for.
  if (_currentRegattaSeasonInfo && !_currentRegattaSeasonInfo->IsExpired() && _currentRegattaSeasonInfo->EndTimer())
    _currentFinished =
        _currentRegattaSeasonInfo->EndTimer()->CompletedEvent.Subscribe(this, &RegattaInactiveState::OnRegattaFinished);
  _nextRegattaSeasonInfo = Provider()->FindNextRegattaInfo();
  if (_nextRegattaSeasonInfo && _nextRegattaSeasonInfo->StartTimer())
    _nextStarted =
        _nextRegattaSeasonInfo->StartTimer()->CompletedEvent.Subscribe(this, &RegattaInactiveState::OnRegattaStarted);
  RegattaLoadingStep("InactiveStateInitializing", true);
}

Task<> RegattaInactiveState::GetRegattaStatus() {
  const Ref<RegattaInactiveState> self(this);
  const Ref<RegattaContext> context = _regattaContext;
  try {
    const Ref<NeighborhoodModel> clan = Clans()->GetNeighborhoodModel();
    // Thrown inside the try, so that a missing clan record also leaves FailedUnknown in the
    // context, just as a failed request does.
    if (!clan) throw NotFoundError("[Regatta] No clan record to ask about");
    RegattaStatusReply reply = co_await GetRegattaCommand{.NeighborhoodId = clan->Id(),
                                                          .SeasonInfo = context->CurrentRegattaSeasonInfo(),
                                                          .CanJoinRegattaAfterStart = false}
                                   .Execute();
    co_await StoreReply(context, reply);
    // Both answers lead to idle and not straight to active: idle's Initialize loads the season and
    // asks again, and its own answer then starts the race.
    if (reply.Status == RegattaStatusCode::Success || reply.Status == RegattaStatusCode::FailedNoRegattaYetNeedTasks)
      co_await _stateMachine.Lock()->SwitchState(RegattaStateType::Idle);
    else
      Message::Regatta::Update::Publish();  // What the answer says of this race shows without a switch.
  } catch (...) {
    context->SetRegattaStatusCode(RegattaStatusCode::FailedUnknown);
    throw;
  }
}

void RegattaInactiveState::Dispose() {
  _clanChanged = {};
  _nextStarted = {};
  _currentFinished = {};
}

void RegattaInactiveState::OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan) {
  // With no clan there is nothing to do, as the race is inactive already; idle would switch here
  // at this point.
  if (!clan || clan->Id() == 0) return;
  _regattaContext->SetNeighbourhoodId(clan->Id());
  Log(Format("valid neighborhood, switch to {0}", Name(RegattaStateType::Idle)));
  RequestSwitch(RegattaStateType::Idle);
}

void RegattaInactiveState::OnRegattaStarted(Ref<Timer>) {
  const auto machine = _stateMachine.Lock();
  if (!machine || machine->RegattaState() != RegattaStateType::Inactive) {
    Log::Error(Format("[Regatta|{0}] invalid current state {1}", Name(StateType()),
                      machine ? Name(machine->RegattaState()) : std::string("none")));
    return;
  }
  SwitchNextFrame(RegattaStateType::Idle, "regatta started").Forget();
}

void RegattaInactiveState::OnRegattaFinished(Ref<Timer>) {
  // Idle clears the finished season from the context and loads whichever one is current by then.
  SwitchNextFrame(RegattaStateType::Idle, "regatta finished").Forget();
}

}  // namespace Tidewell
