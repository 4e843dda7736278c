/*
 * Builds and sends the regatta's requests and turns the answers into results or exceptions. A
 * command's Execute hands itself to a helper that writes the parameters, posts them and reads the
 * answer; for nearly all commands this runs inside Logged, which records failures. Requests about
 * boats and tasks go to the regatta server, while standings, scores and the season's ranking go to
 * the clans' server. Some refusals come back as ordinary answers and not as exceptions, so the
 * helpers that care about them look for them with RefusalOf. Several commands end at once without
 * a request when the state is immutable.
 */
#include "game/regatta/server/regatta_server_commands.h"

#include <functional>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_modifier.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/clans/server/flash_server_error.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/social/clans/server/neighborhood_server_commands.h"

namespace Tidewell {

namespace {

// A request of the race: its failure is logged under the request's name and goes on to the caller; a cancellation
// only goes on.
template <class T>
Task<T> Logged(std::string key, Task<T> request) {
  // The request is awaited inside the try, so that its failure surfaces here and not in the
  // caller's frame.
  try {
    co_return co_await request;
  } catch (...) {
    if (!IsCancellation(std::current_exception()))
      Log::Error(Format("{0} {1}", key, MessageOf(std::current_exception())));
    // Rethrows the original exception, so a caller can still tell a RegattaRefusal from other
    // errors.
    throw;
  }
}

std::string SenderId() { return Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(); }

// Without a state model the lapse is sent as 0, so a request does not fail for lack of it.
int TimeLapse() {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  return state ? static_cast<int>(state->TimeLapse()) : 0;
}

// Lays down the part that the signed requests share. The text in sargs names fields that the
// caller writes afterwards, for example "taskID" or "score", so it has to be kept in step with
// what that caller sends.
RequestParameters Common(const std::string& sargs, bool timeLapse) {
  RequestParameters parameters;
  CommonModifier common(parameters);
  // Signed before the values, as the clan server's requests are, so that the server can trust "id".
  common.WriteEnvironment().WriteApplicationName().WriteId(SenderId()).WriteSocialNetwork("fb").WriteR();
  common.WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase());
  common.WriteTable("table").WriteRequestId("ignore").WriteExtraParameters(sargs);
  if (timeLapse) common.WriteTimeLapse(TimeLapse());
  return parameters;
}

// "seconds" and "debugMode", which nearly every request carries.
void WriteNow(RegattaModifier& regatta) {
  regatta.WriteSeconds(ITimeService::Now()).WriteDebugMode(CheatUtility::IsCheatEnabled());
}

// The user is the current player, so these requests cannot be made on behalf of another clan
// member.
void WriteClan(RequestParameters& parameters, int64_t neighborhoodId) {
  NeighborhoodModifier(parameters).WriteNeighborhoodId(neighborhoodId).WriteUser(SenderId());
}

// The handler decides which refusals throw. With clanWords some come back as plain answers, and
// the caller must look for them with RefusalOf.
RequestOptions Options(int attempts, int pauseMs, bool clanWords) {
  return {.RepeatsCount = attempts,
          .RepeatTimeout = Milliseconds(pauseMs),
          .Handler = clanWords ? &RequestExtensions::FlashParseResponseErrors
                               : &RequestExtensions::DefaultParseResponseErrors};
}

// Takes its arguments by value because a coroutine can outlive the expression that started it.
// Unless told otherwise it uses a repeat count of 5 with a second between tries.
Task<std::string> PostRegatta(std::string action, RequestParameters parameters, Channel channel,
                              RequestOptions options = Options(5, 1000, true)) {
  co_return co_await RequestBuilder::BuildPost(Uri::Create("regatta", action), std::move(parameters), channel, options)
      ->SendRequest();
}

// The races' standings and scores go to the clans' server.
Task<std::string> PostNeighborhood(std::string action, RequestParameters parameters, Channel channel) {
  co_return co_await RequestBuilder::BuildPost(Uri::Create(Neighborhood::ServerKey(), action), std::move(parameters),
                                               channel, Options(5, 1000, true))
      ->SendRequest();
}

void WritePlace(RegattaModifier& regatta, const RegattaRequestPlace& place) {
  regatta.WriteRegattaStart(place.RegattaStart).WriteRegattaEnd(place.RegattaEnd);
}

// What a request about the player's boat in its race carries after its own fields: the time and the race's dates,
// then `beside` them the request's own time if it has one, the race's week and season, `after` them its score if it
// has one, and the clan.
void WriteRace(RequestParameters& parameters, const RegattaRequestPlace& place,
               const std::function<void(RegattaModifier&)>& beside = nullptr,
               const std::function<void(RegattaModifier&)>& after = nullptr) {
  RegattaModifier regatta(parameters);
  WriteNow(regatta);
  WritePlace(regatta, place);
  if (beside) beside(regatta);
  regatta.WriteSingleBoatMode(false).WriteSeasonWeek(place.SeasonWeek).WriteSeason(place.Season);
  if (after) after(regatta);
  WriteClan(parameters, place.NeighborhoodId);
}

// The answer to a "get" of the race's state, which creates it too: the race, or why the server has none for the
// clan. Only a status asks to hear that the clan has not taken enough tasks yet; a creation counts it as unknown.
RegattaStatusReply StatusReplyOf(const std::string& answer, bool hearsOfMissingTasks) {
  // Looks for a refusal first, since a refusal is not a race and would otherwise fail the check on
  // the race's form.
  const auto refusal = RequestExtensions::RefusalOf(answer);
  if (!refusal) {
    // A race has its id and its boats; anything else (an empty object, a proxy's page) is no answer, and must not
    // stand for the race.
    const Json race = Json::Parse(answer);
    // The object test comes first so that the lookups by key run on an object. An empty list of
    // boats passes, but a missing one does not.
    if (!race.IsObject() || !race.Contains("_id") || !race["boats"].IsArray())
      throw FormatError("The regatta server's answer is no race: " + answer.substr(0, 80));
    return {RegattaStatusCode::Success, RegattaResponse::FromJson(race)};
  }
  if (hearsOfMissingTasks && *refusal == FlashServerError::NO_REGATTA_YET_NEED_TASKS)
    return {RegattaStatusCode::FailedNoRegattaYetNeedTasks, nullptr};
  if (*refusal == FlashServerError::NEIGHBORHOOD_JOINED_REGATTA_WITHOUT_THIS_PLAYER)
    return {RegattaStatusCode::FailedNeighborhoodJoinedRegattaWithoutThisPlayer, nullptr};
  if (*refusal == FlashServerError::IMMATURE_NEIGHBORHOOD)
    return {RegattaStatusCode::FailedImmatureNeighborhood, nullptr};
  // Too late for the clan to enter this race: it is no failure to explain away, the clan races from the next one.
  if (hearsOfMissingTasks && *refusal == FlashServerError::CANNOT_CREATE_NEW_REGATTA)
    return {RegattaStatusCode::FailedCannotCreateNewRegatta, nullptr};
  // Any other refusal ends here without an exception, so callers must check the status before
  // using the race, which is null. For a creation this also takes in the two refusals that only a
  // status query hears.
  return {RegattaStatusCode::FailedUnknown, nullptr};
}

// Tasks must not be null here, unlike in RegattaBoat::ToJson, which writes null for a lost one.
Json TasksJson(const std::vector<Ref<RegattaTask>>& tasks) {
  Json array = Json::Array();
  for (const Ref<RegattaTask>& task : tasks) array.Add(task->ToJson());
  return array;
}

// Each request's own work, which its command runs under the log of its failures.

Task<RegattaStatusReply> AskStatus(GetRegattaCommand self) {
  RequestParameters parameters = Common("neighborhoodID,regattaStart,user", false);
  RegattaModifier regatta(parameters);
  regatta.WriteSeason(self.SeasonInfo->RegattaSeasonConfig()->Uid());
  WriteNow(regatta);
  regatta.WriteRegattaStart(self.SeasonInfo->StartDate())
      .WriteRegattaEnd(self.SeasonInfo->EndDate())
      .WriteCanJoinRegattaAfterStart(self.CanJoinRegattaAfterStart)
      .WriteSingleBoatMode(false)
      .WriteSeasonWeek(self.SeasonInfo->SeasonRegattaIndex());
  WriteClan(parameters, self.NeighborhoodId);
  // A quiet query goes to the low queue and a normal one to the warning queue; the answer is read
  // the same way for both.
  co_return StatusReplyOf(
      co_await PostRegatta("get", std::move(parameters), self.Quiet ? Channel::QueueLow : Channel::QueueWarning), true);
}

Task<Ref<RegattaWorldTop>> AskWorldTop(GetRegattaWorldTopCommand self) {
  // Written without Common, so this request carries no player id and no signature, and it names
  // the "neighborhood" table.
  RequestParameters parameters;
  CommonModifier(parameters)
      .WriteEnvironment()
      .WriteApplicationName()
      .WriteSocialNetwork("fb")
      .WriteTable("neighborhood")
      .WriteRequestId("ignore");
  RegattaModifier regatta(parameters);
  WriteNow(regatta);
  const auto config = Session::Provider::Get<IRegattaProvider>()->Config();
  // An end at or before the Unix epoch is passed on as 0 seconds, so that no negative time is
  // sent.
  const DateTime lastSeasonEnd = self.SeasonInfo->LastSeasonEnd();
  regatta.WriteLastSeasonLeadersQuantity(100)
      .WriteLastSeasonEndTime(lastSeasonEnd <= DateTime::UnixEpoch() ? 0 : ToServerTime(lastSeasonEnd))
      .WriteScoreRegattas(config->GetLastStartTimesInSeason(self.SeasonInfo));
  // Only the clan is named here; WriteClan would add the player as well.
  NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId);
  const std::string answer =
      co_await PostNeighborhood("get-season-regatta-top", std::move(parameters), Channel::QueueWarning);
  Ref<RegattaWorldTop> top = RegattaWorldTop::FromJson(Json::Parse(answer));
  // Must run before the ranking is handed out, or each clan would show position 0 and no previous
  // position.
  top->FillPositions();
  co_return top;
}

Task<RegattaStatusReply> AskCreate(CreateRegattaCommand self) {
  // Uses the same "get" action as AskStatus; what sets a creation apart is what it carries, such
  // as the tasks, league, players and deadline.
  RequestParameters parameters = Common("neighborhoodID,regattaStart,tasks,createRegattaDeadline,league", true);
  RegattaModifier regatta(parameters);
  regatta.WriteLogo(self.Logo).WriteTasks(TasksJson(self.Tasks).ToText());
  WriteNow(regatta);
  regatta.WriteName(self.Name)
      .WriteLeague(self.League)
      .WriteRealSpent(self.RealSpent)
      .WriteCreateRegattaDeadline(self.CreateDeadline)
      .WriteRegattaStart(self.RegattaStart)
      .WriteRegattaEnd(self.RegattaEnd)
      .WriteSingleBoatMode(false)
      .WriteSeasonWeek(self.SeasonWeek)
      .WritePrevBuoysReached(self.PrevBuoysReached)
      .WriteSeason(self.Season)
      .WritePlayers(self.Players);
  // The level provider may be absent, in which case level 0 is sent and the creation still goes
  // ahead.
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  CommonModifier(parameters).WriteLevel(levels ? levels->LevelCount() : 0);
  WriteClan(parameters, self.NeighborhoodId);
  // Far more patient than the other requests: a repeat count of 1000 with 3.5 seconds between
  // tries adds up to nearly an hour of pauses.
  co_return StatusReplyOf(
      co_await PostRegatta("get", std::move(parameters), Channel::QueueLow, Options(1000, 3500, true)), false);
}

Task<std::string> AskTake(TakeTaskRegattaCommand self) {
  RequestParameters parameters = Common("neighborhoodID,regattaStart,taskID,endTime", true);
  // The replacement must be set, since it is turned into JSON without a check.
  RegattaModifier(parameters)
      .WriteRegattaId(self.Place.RegattaId)
      .WriteTaskId(self.TaskId)
      .WriteReplacementTask(self.Replacement->ToJson().ToText());
  WriteRace(parameters, self.Place, [&](RegattaModifier& regatta) { regatta.WriteEndTime(self.EndTime); });
  const std::string answer = co_await PostRegatta("take-task", std::move(parameters), Channel::QueueWarning);
  // A refusal is returned as its text and an accepted request as an empty string, so the caller
  // has to test the string; no exception marks a refusal found here.
  co_return RequestExtensions::RefusalOf(answer).value_or(std::string());
}

Task<> AskCancel(CancelTaskRegattaCommand self) {
  // Sends the replacement along with the canceled task's id, so it must be set before the command
  // runs.
  RequestParameters parameters = Common("neighborhoodID,regattaStart,taskID,startTime,replacement", true);
  RegattaModifier(parameters)
      .WriteReplacementTask(self.Replacement->ToJson().ToText())
      .WriteRegattaId(self.Place.RegattaId)
      .WriteTaskId(self.TaskId);
  WriteRace(parameters, self.Place, [&](RegattaModifier& regatta) { regatta.WriteStartTime(self.StartTime); });
  co_await PostRegatta("cancel-task", std::move(parameters), Channel::QueueNeighborhoodCritical);
}

// Differs from AskCancel in carrying no replacement task.
Task<> AskGiveUp(CancelAssignedTaskRegattaCommand self) {
  RequestParameters parameters = Common("neighborhoodID,regattaStart,taskID", true);
  RegattaModifier(parameters).WriteRegattaId(self.Place.RegattaId).WriteTaskId(self.TaskId);
  WriteRace(parameters, self.Place, [&](RegattaModifier& regatta) { regatta.WriteStartTime(self.StartTime); });
  co_await PostRegatta("cancel-assigned-task", std::move(parameters), Channel::QueueWarning);
}

Task<> AskScore(SetRegattaIntermediateScore self) {
  RequestParameters parameters = Common("neighborhoodID,regattaStart,regattaEnd,score", true);
  // The score goes in after the season and before the clan, which is why the first callback is
  // null.
  WriteRace(parameters, self.Place, nullptr, [&](RegattaModifier& regatta) { regatta.WriteScore(self.Score); });
  co_await PostNeighborhood("set-regatta-intermediate-score", std::move(parameters),
                            Channel::QueueNeighborhoodCritical);
}

}  // namespace

RegattaModifier& RegattaModifier::Date(Text name, DateTime date) { return Number(name, ToServerTime(date)); }

// Goes through the shared text form below, so the request and other users of ScoreRegattas write
// the starts alike.
RegattaModifier& RegattaModifier::WriteScoreRegattas(const std::vector<DateTime>& starts) {
  return Write("scoreRegattas", RegattaParameters::ScoreRegattas(starts));
}

RegattaModifier& RegattaModifier::WritePlayers(const std::vector<std::string>& players) {
  // The ids are joined with commas, so an id must not contain one.
  return Write("players", Join(players, ","));
}

// Each start is written in milliseconds: starts at 1700000000 and 1700604800 seconds give
// "1700000000000,1700604800000".
std::string RegattaParameters::ScoreRegattas(const std::vector<DateTime>& starts) {
  std::vector<std::string> parts;
  for (DateTime start : starts) parts.push_back(std::to_string(ToServerTime(start)) + "000");
  return Join(parts, ",");
}

// The command is taken by value, so the coroutine owns its copy and the object it was called on
// may be gone before the answer arrives.
Task<RegattaStatusReply> GetRegattaCommand::Execute(this GetRegattaCommand self) {
  co_return co_await Logged(REQUEST_KEY, AskStatus(std::move(self)));
}

Task<RegattaStatusReply> CreateRegattaCommand::Execute(this CreateRegattaCommand self) {
  // The command has been moved away after this line, so what follows may use the reply but not
  // self.
  const RegattaStatusReply reply = co_await Logged(REQUEST_KEY, AskCreate(std::move(self)));
  // Only a race the server has made is announced.
  if (reply.Status != RegattaStatusCode::Success) co_return reply;
  // The race stands on the server now; a notice that does not reach the chat must not undo that.
  try {
    // Without a chat service the notice is skipped and the creation still counts as done.
    if (const auto chat = Session::Service::TryGet<IChatService>()) co_await chat->SendRegattaCreatedReport();
  } catch (...) {
    // A cancellation still goes on to the caller, although the race has been created by then.
    if (IsCancellation(std::current_exception())) throw;
    Log::Error(
        Format("{0} the clan's chat missed the start notice: {1}", REQUEST_KEY, MessageOf(std::current_exception())));
  }
  co_return reply;
}

Task<Ref<RegattaWorldTop>> GetRegattaWorldTopCommand::Execute(this GetRegattaWorldTopCommand self) {
  co_return co_await Logged(REQUEST_KEY, AskWorldTop(std::move(self)));
}

// Completing normally does not mean that the task was taken: a refusal may be in the returned
// text.
Task<std::string> TakeTaskRegattaCommand::Execute(this TakeTaskRegattaCommand self) {
  co_return co_await Logged(REQUEST_KEY, AskTake(std::move(self)));
}

namespace {

// done-task and speedup-cancel-task: a refusal that the clan words let through fails the command.
Task<> PostTaskAction(std::string action, RegattaRequestPlace place, int taskId) {
  RequestParameters parameters = Common("neighborhoodID,regattaStart,taskID", true);
  RegattaModifier(parameters).WriteRegattaId(place.RegattaId).WriteTaskId(taskId);
  WriteRace(parameters, place);
  // The action's name selects the queue, so a new action passed in here falls into the critical
  // one unless it is added to the test.
  const Channel channel = action == "done-task" ? Channel::QueueWarning : Channel::QueueNeighborhoodCritical;
  const std::string answer = co_await PostRegatta(action, std::move(parameters), channel);
  // Refusals are told apart before the check for an acknowledgment, and have their own exception
  // type, so that a caller can treat a clear "no" differently from an answer that makes no sense.
  if (const auto refusal = RequestExtensions::RefusalOf(answer))
    throw RegattaRefusal("The regatta server refused: " + *refusal);
  // Whatever else came back, a page of a proxy say, is no sign that the server took the action: it is asked again.
  if (!RequestExtensions::IsAcknowledgment(answer))
    throw Error("The regatta server's answer is no acknowledgment: " + answer.substr(0, 80));
}

}  // namespace

Task<> DoneTaskRegattaCommand::Execute(this DoneTaskRegattaCommand self) {
  // With an immutable state the command completes normally without sending, so the caller cannot
  // tell this from a finished request.
  if (NetworkUtility::IsStateImmutable()) co_return;
  co_await Logged(REQUEST_KEY, PostTaskAction("done-task", self.Place, self.TaskId));
}

Task<> SpeedupCancelTaskRegattaCommand::Execute(this SpeedupCancelTaskRegattaCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return;
  co_await Logged(REQUEST_KEY, PostTaskAction("speedup-cancel-task", self.Place, self.TaskId));
}

Task<> CancelTaskRegattaCommand::Execute(this CancelTaskRegattaCommand self) {
  co_return co_await Logged(REQUEST_KEY, AskCancel(std::move(self)));
}

Task<> CancelAssignedTaskRegattaCommand::Execute(this CancelAssignedTaskRegattaCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return;
  co_return co_await Logged(REQUEST_KEY, AskGiveUp(std::move(self)));
}

Task<> SetRegattaIntermediateScore::Execute(this SetRegattaIntermediateScore self) {
  if (NetworkUtility::IsStateImmutable()) co_return;
  co_return co_await Logged(REQUEST_KEY, AskScore(std::move(self)));
}

// Sent as a GET with the default error handler, and not wrapped in Logged, so a failure reaches
// the caller without an entry from here.
Task<> SetRegattaPlaceCommand::Execute(this SetRegattaPlaceCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return;
  RequestParameters parameters = Common("neighborhoodID,regattaStart,place,score,nextLeague,buoysReached", false);
  WriteClan(parameters, self.Place.NeighborhoodId);
  RegattaModifier regatta(parameters);
  // Writes the time by itself and not through WriteNow, so this request carries no debug flag.
  regatta.WriteSeason(self.Place.Season)
      .WriteCheckpointsReached(self.CheckpointsReached)
      .WriteSeasonWeek(self.Place.SeasonWeek)
      .WriteSingleBoatMode(false)
      .WriteSeconds(ITimeService::Now());
  WritePlace(regatta, self.Place);
  // BoatPlace is the rank the boat finished at, while self.Place describes the race and the clan
  // the request is about.
  regatta.WriteScore(self.Score).WritePlace(self.BoatPlace).WriteNextLeague(self.NextLeague);
  co_await RequestBuilder::BuildGet(Uri::Create(Neighborhood::ServerKey(), "set-regatta-place"), std::move(parameters),
                                    Channel::QueueWarning, Options(5, 1000, false))
      ->SendRequest();
}

}  // namespace Tidewell
