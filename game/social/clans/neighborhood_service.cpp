/*
 * Holds the player's clan record in memory, keeps the clan id in the profile state in step with
 * it, and sends clan actions to the clan server. OnRun loads the config, starts the timer sender
 * and makes the first sync through RequestStateNeighborhood, which decides by the server's member
 * list whether the clan is still the player's. Founding, editing and quitting send the request
 * first, then replace _model and _players, and only then raise events and bus messages, so
 * listeners read the new state. Quits, kicks and role changes with a lost answer are settled by
 * reading the record again. Quit counts and times in the profile state give the wait before the
 * next join.
 */
#include "game/social/clans/neighborhood_service.h"

#include <algorithm>
#include <functional>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/bus/message_bus.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/channels/timer_request_sender.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/players/player_commands.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/social/clans/server/neighborhood_server_commands.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_popup.h"

namespace Tidewell {
namespace {

// One day, counted from the first quit of a run and not from the latest one.
constexpr int64_t QuitCountingSeconds = 86'400;

// A new object on each call, so filling one empty clan cannot show up in another.
Ref<NeighborhoodModel> EmptyClan() { return New<NeighborhoodModel>(); }

// Quit times are both written and compared through this, so a difference of two of them is in
// seconds of one clock.
int64_t ServerNow() { return ToServerTime(ITimeService::Now()); }

// Sums what the members have spent, as their records say, and reports it without waiting for the answer.
Task<> ReportRealSpentSum(Ref<NeighborhoodModel> clan, Ref<INetworkService> network) {
  const auto people = Session::Service::TryGet<IPeopleService>();
  // Without the people service nothing is sent at all, so the server does not receive a sum of 0
  // that only means "not known".
  if (!people) co_return;
  int64_t sum = 0;
  for (const Ref<IPlayer>& member : co_await GetPlayersCommand(clan->Players()).Execute()) sum += member->RealSpent();
  Neighborhood::SaveSpentNeighborhoodCommand{clan->Id(), sum, network}.Execute().Forget();
}

// A clan's record, or the server's word that it has none. Anything else (a proxy's page, an empty object) says
// nothing of the clan, and must not cost the player the clan that the farm names.
bool IsAboutAClan(const std::string& answer) {
  // An error with details is an answer about the clan too: it counts here, and the caller decides
  // what it means.
  if (RequestExtensions::TryGetErrorDetails(answer)) return true;
  const std::optional<Json> record = Json::TryParse(answer);
  // For example {"_id": 5} passes, while {}, [] and text that is no JSON do not.
  return record && record->IsObject() && record->Contains("_id");
}

// A change of the clan whose answer did not come, or was not the server's word for done, may still have been made:
// the clan's record as the server holds it now tells, asked without an alert. None when the server cannot tell.
Task<Ref<NeighborhoodModel>> RecordOnTheServer(int64_t clanId) {
  try {
    const std::string text = co_await GetNeighborhoodCommand{clanId, true}.Execute();
    // Null means "unknown" and must stay apart from the empty clan below: a quit takes an empty
    // clan as proof that the player is out, while null lets the first failure stand.
    if (!IsAboutAClan(text)) co_return nullptr;
    if (RequestExtensions::TryGetErrorDetails(text)) co_return EmptyClan();  // the server has no such clan now
    co_return NeighborhoodModel::FromJson(Json::Parse(text));
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Warning("[NeighborhoodService] The clan could not be asked about after a failed change: " +
                 MessageOf(std::current_exception()));
  }
  co_return nullptr;
}

// A change of the clan (`what`) is made exactly when the server has made it. It is done when the server acknowledges
// it; when its answer failed or was something else, the server's record decides (`made`), and otherwise the failure
// stands. A member who is no longer in the clan is the caller's to handle.
Task<> SettledByTheServer(Task<std::string> change, int64_t clanId,
                          std::function<bool(const Ref<NeighborhoodModel>&)> made, std::string what) {
  // Carried out of the handler because C++ allows no co_await inside a catch block, and the record
  // has to be asked for after the failure.
  std::exception_ptr failure;
  try {
    const std::string answer = co_await change;
    // While the state is immutable the answer's content is not looked at, and the change counts as
    // done.
    if (NetworkUtility::IsStateImmutable() || RequestExtensions::IsAcknowledgment(answer)) co_return;
    // Caught by the catch-all below, so a strange answer takes the same way as a lost one. Only
    // the first 80 bytes go into the message, as the answer may be a whole page.
    throw Error(Format("[NeighborhoodService] The clan server's answer to the {} is no acknowledgment: {}", what,
                       answer.substr(0, 80)));
  } catch (const NoNeighborhoodPlayerException&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // A cancelled change ends here, without a further request to the server.
  if (IsCancellation(failure)) std::rethrow_exception(failure);
  const Ref<NeighborhoodModel> held = co_await RecordOnTheServer(clanId);
  // The caller gets the first failure, not that of the lookup. For example, a kick that timed out
  // throws its timeout if the record still lists the member, and returns normally if it does not.
  if (!held || !made(held)) std::rethrow_exception(failure);
  Log::Warning(Format("[NeighborhoodService] The {}'s answer was lost, and the server has made it", what));
}

}  // namespace

Task<> NeighborhoodService::OnRun() {
  _neighborhoodConfig = co_await Load<NeighborhoodConfig>(_neighborhoodConfigReference, Global::GLOBAL_RELEASE_TRIGGER);
  _profileService = co_await Session::Service::RunAndGet<IProfileService>();
  // Members are read through the people service, when the game has one.
  if (Session::Service::TryGet<IPeopleService>()) co_await Session::Service::Run<IPeopleService>();
  _timeService = Session::Service::Get<ITimeService>();
  // The field is in milliseconds: its default of 15000 makes 15 seconds.
  _timerRequestSender = New<TimerRequestSender>(Milliseconds(_syncTimeout));
  _timerRequestSender->Start();
  // Comes last because it hands its retry to the sender made above. A failed request is caught
  // inside, so the service still starts while the clan server is down; only cancellation passes
  // on.
  co_await UpdateStateEntry();
}

// The sender goes first. The retry that UpdateStateEntry gives it holds a reference to this
// service, which in turn holds the sender, so letting go of the sender also breaks that circle.
void NeighborhoodService::OnRelease() {
  if (_timerRequestSender) _timerRequestSender->Dispose();
  _timerRequestSender = nullptr;
  _neighborhoodChanged.Clear();
  _neighborhoodUpdated.Clear();
  _profileService = nullptr;
  _neighborhoodConfig = nullptr;
  _model = nullptr;
  _players = nullptr;
}

Ref<IStateModel> NeighborhoodService::State() const { return ProfileServiceUtility::GetModel<IStateModel>(); }

// Starts from the id in the profile state. A non-zero id is checked with the server, and only an
// exception leads to a retry: "not a member" is a full answer, which RequestStateNeighborhood has
// already applied.
Task<> NeighborhoodService::UpdateStateEntry() {
  const int64_t stored = State()->NeighborhoodId();
  if (stored != 0) {
    _timerRequestSender->UpdateRequestHandlers();
    try {
      // Silent, since this runs at start and again from the timer, where the player has asked for
      // nothing.
      _playerIsInNeighborhood = co_await RequestStateNeighborhood(stored, true);
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      // Asked again every so often, until one answer comes.
      _timerRequestSender->UpdateRequestHandlers(std::vector<TimerRequestSender::TaskHandler>{
          [self = Ref(this)]() -> Task<> { return self->UpdateStateEntry(); }});
    }
    co_return;
  }
  // An invalid model already held means that there is no clan to take away, so it stays and
  // listeners hear no further change.
  if (!_model || _model->IsValid()) {
    Log::Info("NeighborhoodService UpdateStateEntry setting empty model");
    SetEmptyModel();
    _neighborhoodChanged.Invoke(_model);
  }
}

void NeighborhoodService::SetEmptyModel() {
  _model = EmptyClan();
  // Empties the shared list in place, so whatever else holds this list sees it empty as well. Read
  // anything needed from it before calling this.
  if (_players) _players->clear();
}

// Record and member ids are replaced together, because _players must list the members of _model.
void NeighborhoodService::SetModel(Ref<NeighborhoodModel> model, Ref<std::vector<std::string>> players) {
  _model = std::move(model);
  _players = std::move(players);
}

// The model's id counts once there is a model. Before that, as in the first sync, the stored id
// stands in, so confirming the stored clan is an update and not a change of clan.
int64_t NeighborhoodService::CurrentClanId() const { return _model ? _model->Id() : State()->NeighborhoodId(); }

Task<bool> NeighborhoodService::RequestStateNeighborhood(int64_t neighborhoodId) {
  return RequestStateNeighborhood(neighborhoodId, false);
}

// Asks for the clan's record and makes it the player's clan if the player is listed in it. Returns
// whether the player is a member. Failures are logged and thrown on, with the stored clan id left
// alone so that a later call can ask for the same clan.
Task<bool> NeighborhoodService::RequestStateNeighborhood(int64_t neighborhoodId, bool silentErrors) {
  // No clan to ask about: model, state and events stay untouched.
  if (neighborhoodId == 0) co_return false;
  try {
    const std::string text = co_await GetNeighborhoodCommand{neighborhoodId, silentErrors}.Execute();
    // Must come before any change below: a stray page would otherwise read as a clan without the
    // player and clear the stored id.
    if (!IsAboutAClan(text)) throw FormatError("The clan server's answer is no clan's record: " + text.substr(0, 80));
    // Read after the answer has come, so a change of clan made during the request is taken into
    // account.
    const int64_t current = CurrentClanId();
    NeighborhoodModel::Created created = co_await NeighborhoodModel::Create(
        text, silentErrors ? Channel::DirectDisableErrors : Channel::DirectWarningErrors);
    const PlayerId player(State());
    // Without member records the ids themselves tell.
    const bool isMember =
        created.Members.empty()
            ? std::ranges::any_of(created.Model->Players(), [&](const std::string& id) { return player.Equals(id); })
            : std::ranges::any_of(created.Members, [&](const Ref<IPlayer>& member) {
                // A listed account that was moved leads to the one it was moved to.
                return player.Equals(member->Id()) || player.Equals(member->RedirectingId());
              });
    int64_t newId = neighborhoodId;
    if (isMember && created.Model->IsValid()) {
      _playerIsInNeighborhood = true;
      SetModel(created.Model, created.Players);
    } else {
      // The player is not in the clan asked about, but holds another one. With 7 held and 9 asked
      // for, the answer is false and 7 stays as it was; clearing here would cost the player a clan
      // this answer does not speak of.
      if (current != 0 && current != neighborhoodId) {
        Log::Error(Format("[{0}] Incorrect neighborhood changing. Current Id: {1}. New Id: {2} ", "NeighborhoodService",
                          current, neighborhoodId));
        co_return false;
      }
      _playerIsInNeighborhood = false;
      Log::Info(Format("{0} RequestStateNeighborhood({1}) setting empty model, playerIsInNeighborhood={2}",
                       "NeighborhoodService", neighborhoodId, _playerIsInNeighborhood));
      SetEmptyModel();
      newId = 0;
    }
    // The same id means new data for the same clan; another id means that the clan changed. With
    // 42 held, a confirmed membership raises the update, while a lost one gives newId 0, stores 0
    // with 42 as the old id, and raises the change.
    if (newId == current) {
      _neighborhoodUpdated.Invoke(_model);
    } else {
      const Ref<IStateModel> state = State();
      // The ids are stored before the event, so a listener that reads the state finds the new clan
      // there.
      state->SetNeighborhoodId(newId);
      state->SetOldNeighborhoodId(current);
      _neighborhoodChanged.Invoke(_model);
    }
    co_return _playerIsInNeighborhood;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (IsCancellation(error)) throw;
    Log::Error("[NeighborhoodService] Error occured when requesting neighborhood state. Message: " + MessageOf(error) +
               ". Stack trace: .");
    // Listeners get an empty clan rather than none when the very first request fails. A model
    // already held is kept, since a failed request proves nothing about membership.
    if (!_model) {
      SetEmptyModel();
      _neighborhoodChanged.Invoke(_model);
    }
    throw;
  }
}

// Reads a clan for display and leaves the player's own clan alone. Failures other than
// cancellation give an empty clan, so callers should test IsValid.
Task<Ref<NeighborhoodModel>> NeighborhoodService::GetNeighborhood(int64_t neighborhoodId) {
  try {
    const std::string text = co_await GetNeighborhoodCommand{neighborhoodId, false}.Execute();
    co_return (co_await NeighborhoodModel::Create(text)).Model;
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
  }
  co_return EmptyClan();
}

Task<uint32_t> NeighborhoodService::PlayerLevel() const {
  const auto levels = co_await Session::Provider::RunAndGet<IUserLevelProvider>();
  // Clamped before the cast: -1 as an unsigned value would become 4294967295.
  co_return static_cast<uint32_t>(std::max(0, levels->LevelCount()));
}

// The founder is the only member, so the average and the median level are both the founder's
// level. The local record is built from the very text that was sent, plus the id from the answer,
// without a second request.
Task<> NeighborhoodService::CreateNeighborhood(ClanCreationData clanData) {
  const uint32_t level = co_await PlayerLevel();
  clanData.AvgLevel = level;
  clanData.LevelMedian = level;
  clanData.ShowStat = 1;
  clanData.RealSpentSum = 0;
  clanData.PlayersRatingSum = 0;
  const std::string data = clanData.ToJson().ToText();
  const std::string answer = co_await Server::CreateNeighborhoodCommand{data}.Execute();
  const std::optional<int64_t> id = ParseInteger(Trim(answer));
  // Thrown before anything local changes, so an answer without an id leaves the old model and
  // raises no event.
  if (!id) throw FormatError("The clan server answered no clan id: " + answer);
  NeighborhoodModel::Created created = NeighborhoodModel::Create(data, *id, State()->CurrentId());
  SetModel(created.Model, created.Players);
  _neighborhoodChanged.Invoke(_model);
  Message::Neighborhood::Created::Publish(_model);
}

Task<> NeighborhoodService::UpdateNeighborhood(ClanCreationData clanData) {
  if (!_playerIsInNeighborhood || !_model) co_return;
  // Taken before the first wait, so the request and the new record build on the same clan even if
  // _model is replaced meanwhile.
  const Ref<NeighborhoodModel> current = _model;
  const uint32_t level = co_await PlayerLevel();
  // The name and the sums come from the record and overwrite the caller's: the edit form sends no
  // name, and an empty one must not reach the server.
  clanData.Name = current->Name().value_or("");
  clanData.AvgLevel = level;
  clanData.LevelMedian = level;
  clanData.RealSpentSum = current->RealSpentSum();
  clanData.PlayersRatingSum = current->PlayersRatingSum();
  // A throw here leaves the held record as it was, because the new one is set only afterwards.
  co_await UpdateNeighborhoodCommand{current->Id(), clanData.ToJson().ToText()}.Execute();
  NeighborhoodModel::Created created = NeighborhoodModel::Create(current, clanData);
  SetModel(created.Model, created.Players);
  _neighborhoodUpdated.Invoke(_model);
  Message::Neighborhood::Updated::Publish(_model);
}

// Blank text asks for suggestions by level, language and the smart search switch; other text
// searches by name, and only that publishes Searched. An answer that is no list throws, so it
// cannot pass for "nothing found".
Task<std::vector<Ref<NeighborhoodModel>>> NeighborhoodService::SearchNeighborhood(std::string searchText,
                                                                                  std::vector<std::string> excludeIds) {
  const uint32_t limit = static_cast<uint32_t>(std::max(0, _neighborhoodConfig->SearchLimit()));
  std::string answer;
  if (Trim(searchText).empty()) {
    answer = co_await Server::SearchNeighborhoodCommand{.Limit = limit,
                                                        .MaxLevel = co_await PlayerLevel(),
                                                        .Language = LocalizationUtility::CurrentLanguageCode(),
                                                        .SmartSearch = _smartSearch,
                                                        .ExcludeIds = std::move(excludeIds)}
                 .Execute();
  } else {
    answer = co_await SearchNameNeighborhoodCommand{limit, searchText, std::move(excludeIds)}.Execute();
    Message::Neighborhood::Searched::Publish(searchText);
  }
  const Json found = Json::Parse(answer);
  if (!found.IsArray()) throw FormatError("The clan search answered no list");
  std::vector<Ref<NeighborhoodModel>> clans;
  for (const Json& clan : found.Items()) clans.push_back(NeighborhoodModel::FromJson(clan));
  co_return clans;
}

// Publishes Joined on success and touches neither _model nor the stored id;
// RequestStateNeighborhood is what takes up a clan. Other outcomes are handed back as the status.
Task<NeighborhoodJoinStatus> NeighborhoodService::JoinNeighborhood(int64_t neighborhoodId) {
  const NeighborhoodJoinStatus status =
      co_await Server::JoinNeighborhoodCommand{neighborhoodId, co_await PlayerLevel()}.Execute();
  if (status == NeighborhoodJoinStatus::Success) Message::Neighborhood::Joined::Publish(neighborhoodId);
  co_return status;
}

Task<NeighborhoodJoinStatus> NeighborhoodService::JoinNeighborhoodIfAccepted(int64_t neighborhoodId,
                                                                             std::string playerId,
                                                                             std::string accepterId) {
  return AcceptNeighborhoodCommand{neighborhoodId, std::move(playerId), std::move(accepterId)}.Execute();
}

Task<> NeighborhoodService::QuitNeighborhood() {
  // Role and member count are read before the request, because SetEmptyModel clears the list that
  // the Quit message reports on. Five members give 4 left; a missing or empty list gives 0.
  const Ref<NeighborhoodModel> current = _model ? _model : EmptyClan();
  const ClanRole role = co_await current->GetMemberRole(PlayerId(State()));
  const int membersLeft = _players ? static_cast<int>(_players->size()) - 1 : 0;
  const int64_t id = current->Id();
  // The player has left when the server no longer lists them.
  co_await SettledByTheServer(
      Server::QuitNeighborhoodCommand{id, GetPlayerIdInNeighborhood()}.Execute(), id,
      [player = PlayerId(State())](const Ref<NeighborhoodModel>& held) {
        // An empty clan lists nobody, so a clan that is gone from the server counts as left.
        return std::ranges::none_of(held->Players(), [&](const std::string& each) { return player.Equals(each); });
      },
      "quit");
  Log::Info("NeighborhoodService QuitNeighborhood setting empty model");
  SetEmptyModel();
  // Recorded before the event, so listeners that ask HasJoinPenalty already get the wait for this
  // quit.
  UpdateQuitValues();
  _neighborhoodChanged.Invoke(_model);
  Message::Neighborhood::Quit::Publish(id, role, std::max(0, membersLeft));
}

Task<> NeighborhoodService::KickNeighbor(std::string playerId) {
  const Ref<NeighborhoodModel> current = _model;
  const int64_t id = current->Id();
  // Captures by reference, which holds only because it is called inside this coroutine, while its
  // locals live. The id is erased from the shared list in place, and the model object stays the
  // same.
  const auto removeLocally = [&] {
    if (_players) std::erase(*_players, playerId);
    _neighborhoodUpdated.Invoke(_model);
    Message::Neighborhood::Kicked::Publish(id, playerId);
  };
  try {
    co_await SettledByTheServer(
        KickNeighborhoodCommand{id, playerId, current->AdminId()}.Execute(), id,
        [playerId](const Ref<NeighborhoodModel>& held) {
          // Unlike a quit, this needs a valid record: a clan that is gone does not show that the
          // member was kicked.
          return held->IsValid() && std::ranges::find(held->Players(), playerId) == held->Players().end();
        },
        "kick");
  } catch (const NoNeighborhoodPlayerException&) {
    // The member had already left, so the local list is corrected just the same, and the exception
    // still tells the caller that it was no kick.
    removeLocally();
    throw;
  }
  removeLocally();
}

Task<> NeighborhoodService::SetRole(std::string playerId, ClanRole role) {
  const Ref<NeighborhoodModel> current = _model;
  try {
    co_await SettledByTheServer(
        SetRoleNeighborhoodCommand{current->Id(), playerId, role}.Execute(), current->Id(),
        [playerId, role](const Ref<NeighborhoodModel>& held) {
          return held->IsValid() && held->GetMemberRole(playerId) == role;
        },
        "role");
  } catch (const NoNeighborhoodPlayerException&) {
    // The member has left the clan: the player is told by an alert and the call ends normally,
    // with no role changed and no event raised. The alert is not waited for.
    const auto alert = New<AlertPopupModel>();
    alert->MessageTextKey = "clans.fault.player_quit";
    ShowElementCommand(alert, true).Execute().Forget();
    co_return;
  }
  current->SetMemberRole(playerId, role);
  _neighborhoodUpdated.Invoke(_model);
  Message::Neighborhood::RoleSet::Publish(current->Id(), role, playerId);
}

Task<> NeighborhoodService::UpdateUserNeighborhoodWithRegattaReward(DateTime regattaStart, int32_t nextLeague) {
  // Changes the held record only: no request is sent and no event is raised, and without a model
  // nothing happens.
  if (_model) _model->AddNextRegattaLeague(regattaStart, nextLeague);
  return Task<>::Completed();
}

void NeighborhoodService::UpdateRealSpentSum() {
  if (!_model || !_model->IsValid()) return;
  ReportRealSpentSum(_model, Session::Service::Get<INetworkService>()).Forget();
}

// Forgets the quits once more than a day has passed since the first, and returns true only when it
// did so. At exactly 86400 seconds they still count, at 86401 they are cleared.
bool NeighborhoodService::CheckClearQuitValues() {
  const Ref<IStateModel> state = State();
  if (state->NeighborhoodQuitCount() <= 0 || ServerNow() - state->NeighborhoodQuitTimeFirst() <= QuitCountingSeconds)
    return false;
  state->SetNeighborhoodQuitCount(0);
  state->SetNeighborhoodQuitTimeFirst(0);
  state->SetNeighborhoodQuitTimeLast(0);
  return true;
}

void NeighborhoodService::UpdateQuitValues() {
  // Has to come before the count is read, so that a quit after an expired run counts as the first
  // again and sets a new first time. Within the day a count of 2 becomes 3, and only the last time
  // moves.
  CheckClearQuitValues();
  const Ref<IStateModel> state = State();
  const int count = state->NeighborhoodQuitCount() + 1;
  const int64_t now = ServerNow();
  state->SetNeighborhoodQuitCount(count);
  if (count == 1) state->SetNeighborhoodQuitTimeFirst(now);
  state->SetNeighborhoodQuitTimeLast(now);
}

std::optional<TimeSpan> NeighborhoodService::HasJoinPenalty() {
  if (CheckClearQuitValues()) return std::nullopt;
  const Ref<IStateModel> state = State();
  const int64_t minutes = _neighborhoodConfig->GetPenaltyMinutes(state->NeighborhoodQuitCount());
  // Negative while the penalty runs. With 10 minutes and a quit 200 seconds ago it is 200 - 600 =
  // -400, so 400 seconds are returned; from 600 seconds on there is no penalty.
  const int64_t left = ServerNow() - minutes * 60 - state->NeighborhoodQuitTimeLast();
  if (left >= 0) return std::nullopt;
  return Seconds(-left);
}

// Foretells the penalty of a quit made now, without changing the state, so it can be asked before
// the player decides. It counts as UpdateQuitValues would: 2 quits within the day give the penalty
// for 3, an expired run the one for 1.
TimeSpan NeighborhoodService::PenaltyOfQuitting() {
  const Ref<IStateModel> state = State();
  // A quit count older than a day starts again, as the quit itself would find.
  const bool isCounted =
      state->NeighborhoodQuitCount() > 0 && ServerNow() - state->NeighborhoodQuitTimeFirst() <= QuitCountingSeconds;
  const int count = (isCounted ? state->NeighborhoodQuitCount() : 0) + 1;
  return Minutes(_neighborhoodConfig->GetPenaltyMinutes(count));
}

// Sends requests only; model, events and quit counts stay as they are. An admin first removes the
// others one after another, and a failed kick throws before the admin's own quit is sent.
Task<> NeighborhoodService::RemoveClan() {
  if (!_model || !_model->IsValid()) co_return;
  const Ref<NeighborhoodModel> clan = _model;
  const PlayerId player(State());
  if (!player.Equals(clan->AdminId())) {
    co_await Server::QuitNeighborhoodCommand{clan->Id(), GetPlayerIdInNeighborhood()}.Execute();
    co_return;
  }
  // Walks a copy, because the clan's own list may change while a kick is awaited.
  for (const std::string& member : std::vector<std::string>(clan->Players()))
    if (!player.Equals(member)) co_await KickNeighborhoodCommand{clan->Id(), member, clan->AdminId()}.Execute();
  // Awaited as well: the clear that asks for this reloads right after, which would cut a quit still on its way.
  co_await Server::QuitNeighborhoodCommand{clan->Id(), GetPlayerIdInNeighborhood()}.Execute();
}

void NeighborhoodService::CheckNeighborKicked(const Ref<IPlayer>& player) {
  // Reacts only when the kicked member is this player.
  if (!player || !PlayerId(State()).Equals(player)) return;
  RefreshAfterKick(State()->NeighborhoodId()).Forget();
}

Task<> NeighborhoodService::RefreshAfterKick(int64_t neighborhoodId) {
  if (!co_await RequestStateNeighborhood(neighborhoodId, false)) {
    // The request may just have stored the lost clan as the old one. That id is dropped after a
    // kick, and the change is announced with the state in its final form. If the request throws,
    // neither step is taken.
    State()->SetOldNeighborhoodId(0);
    _neighborhoodChanged.Invoke(_model);
  }
}

// The clan may still list the player under an earlier id, and requests must use the id that is
// listed. With old "a1" and current "b2", a list holding "a1" gives "a1"; otherwise, or without a
// list, "b2".
std::string NeighborhoodService::PlayerIdInNeighborhood(const PlayerId& player) const {
  const std::string old = player.OldId();
  if (_players && !old.empty() && std::ranges::find(*_players, old) != _players->end()) return old;
  return player.CurrentId();
}

std::string NeighborhoodService::GetPlayerIdInNeighborhood() const { return PlayerIdInNeighborhood(PlayerId(State())); }

REGISTER_STORED(NeighborhoodService);

}  // namespace Tidewell
