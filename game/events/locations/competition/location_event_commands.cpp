/*
 * Makes the calls to the competition server and turns its replies into a room or a leaderboard.
 * Execute follows one path in each command: gather the common parameters, let the request add the
 * event's own, post, then read the reply where one is needed. The common parameters have to be
 * written first, because the event's writer looks at what is already there before it writes a zero
 * time lapse. A failed call is logged under the command's key and thrown on to the caller, except
 * that a cancelled one is thrown on without a log line.
 */
#include "game/events/locations/competition/location_event_commands.h"

#include "base/text/format.h"
#include "game/core/collections/data_container.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {

Ref<LocationEventGetInfoResponse::Player> LocationEventGetInfoResponse::Player::FromJson(const Json& member) {
  auto player = New<Player>();
  player->_id = member.Get<std::optional<std::string>>("_id");
  player->_score = member.Get<int>("score");
  player->_lastUpdateScoreTime = member.Get<uint32_t>("last_get_score_time");
  player->_lastCountedPlace = member.Get<int>("last_counted_place");
  player->_isBot = member.Get<bool>("isBot");
  return player;
}

// Text that parses but is not an object, such as "[]", is refused with a FormatError, which
// LocationEventGetInfoCommand::Execute catches and turns into an empty response.
Ref<LocationEventGetInfoResponse> LocationEventGetInfoResponse::FromJson(const Json& reply) {
  if (!reply.IsObject()) throw FormatError("The room is no object");
  auto response = New<LocationEventGetInfoResponse>();
  response->_roomId = reply.Get<int64_t>("_id");
  response->_locationUID = reply.Get<std::optional<std::string>>("locationUID");
  response->_changeCounter = reply.Get<int>("changeCounter");
  response->_competitionUserID = reply.Get<std::optional<std::string>>("competitionUserID");
  // A missing or null "players" leaves the list as none, while an empty array gives a list that is
  // there but has no members, so a caller can tell the two apart.
  if (const Json* players = reply.Find("players"); players && !players->IsNull())
    response->_players = players->As<std::vector<Ref<Player>>>();
  return response;
}

namespace {

constexpr char Server[] = "location_competition";

// The common parameters that one call sends beside the fixed ones.
struct CommonParts {
  bool Id = false;
  bool Level = false;
  bool RealSpent = false;
  bool TimeLapse = false;
  bool Name = false;
  // Writes nothing itself: it only swaps the order in which the level and the player's record are
  // loaded.
  bool LevelBeforePlayer = false;
};

// Never returns null: a missing service or record is thrown as a NotFoundError, which is why the
// caller reads the player without a check. The id is taken by value so that it lives in the
// coroutine's frame across both waits.
Task<Ref<IPlayer>> LoadPlayer(std::string id) {
  const auto people = Session::Service::TryGet<IPeopleService>();
  if (!people) throw NotFoundError("There is no people service to give the player's record");
  co_await Session::Service::Run<IPeopleService>();
  const Ref<IPlayer> player = co_await people->GetPlayerAsync(id);
  if (!player) throw NotFoundError("The people service has no record of the player");
  co_return player;
}

Task<int> LoadLevel() { co_return (co_await Session::Provider::RunAndGet<IUserLevelProvider>())->LevelCount(); }

// Loads first and writes afterwards. Real spending and name share one lookup of the player, and
// with no part set, as for the leaderboard, neither the people service nor the level provider is
// asked for anything.
Task<RequestParameters> WriteCommonParameters(Ref<INetworkService> network, CommonParts parts) {
  RequestParameters parameters;
  const std::string id = network->GetPlayerIdentifier().Id();
  // Stays null unless RealSpent or Name is set; the same two flags guard the places below that
  // dereference it, so a new use of the player needs its flag added to both load conditions.
  Ref<IPlayer> player;
  int level = 0;
  if (parts.LevelBeforePlayer) {
    if (parts.Level) level = co_await LoadLevel();
    if (parts.RealSpent || parts.Name) player = co_await LoadPlayer(id);
  } else {
    if (parts.RealSpent || parts.Name) player = co_await LoadPlayer(id);
    if (parts.Level) level = co_await LoadLevel();
  }

  CommonModifier common(parameters);
  common.WriteEnvironment().WriteApplicationName().WriteSocialNetwork("fb").WriteTable("table");
  common.WriteRequestId("ignore").WriteExtraParameters("user");
  if (parts.Id) common.WriteId(id);
  if (parts.Level) common.WriteLevel(level);
  if (parts.RealSpent) common.WriteRealSpend(player->RealSpent());
  if (parts.TimeLapse)
    common.WriteTimeLapse(static_cast<int>(ProfileServiceUtility::GetModel<IStateModel>()->TimeLapse()));
  // Only an absent first name is replaced; one that is present but empty is sent as it is.
  if (parts.Name) common.WriteUserName(player->FirstName().value_or("No name"));
  co_return parameters;
}

// Sends one call with the parameters written so far, and answers the reply's text. A failure is logged under the
// command's name and passed on.
Task<std::string> Send(std::string postfix, RequestParameters parameters,
                       std::vector<std::string> answeredRefusals = {}) {
  // The arguments were taken by value, so they outlive the caller's temporaries while the request
  // is under way. The list of answered refusals is empty unless the caller names some, as the
  // score update does with WRONG_ROOM_ERROR.
  co_return co_await RequestBuilder::BuildPost(
      Uri::Create(Server, postfix), std::move(parameters), Channel::QueueExpeditionsCritical,
      {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000), .AnsweredRefusals = std::move(answeredRefusals)})
      ->SendRequest();
}

// Only logs, so the caller still has to rethrow. It needs the exception that is being handled,
// hence the calls with std::current_exception() inside the catch blocks.
void LogFailure(const char* requestKey, const std::exception_ptr& error) {
  if (!IsCancellation(error)) Log::Error(Format("{} {}", requestKey, MessageOf(error)));
}

// The service comes from TryGet and may be null, so both it and its container are tested before
// the rows are looked up.
std::optional<LocationEventTopRows> CheatRows(const Ref<ICheatService>& cheats) {
  if (!cheats || !cheats->AbstractContainer()) return std::nullopt;
  return cheats->AbstractContainer()->TryGetValue<LocationEventTopRows>(Global::Preferences::CHEAT_FAKE_TOP);
}

}  // namespace

LocationEventGetInfoCommand::LocationEventGetInfoCommand(Ref<LocationEventRequest> request)
    : _request(std::move(request)), _networkEnvironmentService(Session::Service::Get<INetworkService>()) {}

// The command itself is taken by value, so the coroutine holds its own copy and a temporary
// command may be gone before the reply arrives.
Task<Ref<LocationEventGetInfoResponse>> LocationEventGetInfoCommand::Execute(this LocationEventGetInfoCommand self) {
  std::string reply;
  try {
    RequestParameters parameters = co_await WriteCommonParameters(
        self._networkEnvironmentService, {.Id = true, .Level = true, .RealSpent = true, .Name = true});
    self._request->WriteEventParameters(parameters);
    reply = co_await Send("get", std::move(parameters));
  } catch (...) {
    LogFailure(REQUEST_KEY, std::current_exception());
    throw;
  }
  // A separate try, because the two kinds of failure end differently: a failed request has already
  // been thrown on above, while an unreadable reply gives a response with RoomId 0 and no player
  // list. A caller has to look at the room id, not only wait for an exception.
  try {
    co_return LocationEventGetInfoResponse::FromJson(Json::Parse(reply));
  } catch (const std::exception& error) {
    Log::Error(Format("{0} Failed to read json: {1}", "LocationEventGetInfoResponse", error.what()));
    co_return New<LocationEventGetInfoResponse>();
  }
}

LocationEventGetTopCommand::LocationEventGetTopCommand(Ref<LocationEventRequest> request)
    : _request(std::move(request)),
      _networkEnvironmentService(Session::Service::Get<INetworkService>()),
      _cheatService(Session::Service::TryGet<ICheatService>()) {}

Task<Ref<ILocationEventTop>> LocationEventGetTopCommand::Execute(this LocationEventGetTopCommand self) {
  try {
    RequestParameters parameters = co_await WriteCommonParameters(self._networkEnvironmentService, {});
    self._request->WriteEventParameters(parameters);
    const std::string reply = co_await Send("get-top", std::move(parameters));
    // Read after the reply has come, so it is the uid the model holds by then. An empty uid is
    // passed on as none.
    const std::string myUid = self._request->LocationModel->CompetitionUserUid();
    auto top = New<LocationEventTopManager>();
    top->PopulateData(reply, myUid.empty() ? std::nullopt : std::optional(myUid), CheatRows(self._cheatService), 0);
    co_return top;
  } catch (...) {
    LogFailure(REQUEST_KEY, std::current_exception());
    throw;
  }
}

LocationEventUpdateScoreCommand::LocationEventUpdateScoreCommand(Ref<LocationEventRequest> request)
    : _request(std::move(request)), _networkEnvironmentService(Session::Service::Get<INetworkService>()) {}

Task<> LocationEventUpdateScoreCommand::Execute(this LocationEventUpdateScoreCommand self) {
  // Leaves before anything is loaded or sent and completes normally, so the caller cannot tell
  // this from a score that was delivered.
  if (NetworkUtility::IsStateImmutable()) co_return;
  try {
    RequestParameters parameters = co_await WriteCommonParameters(
        self._networkEnvironmentService,
        {.Id = true, .Level = true, .TimeLapse = true, .Name = true, .LevelBeforePlayer = true});
    self._request->WriteEventParameters(parameters);
    co_await Send("update_score", std::move(parameters), {WRONG_ROOM_ERROR});
  } catch (const AnsweredRefusal& refusal) {
    // Caught ahead of the general handler, which would log the refusal as an error; here it is a
    // warning, and the caller still receives the AnsweredRefusal itself.
    Log::Warning(Format("{} {}", REQUEST_KEY, refusal.what()));
    throw;
  } catch (...) {
    LogFailure(REQUEST_KEY, std::current_exception());
    throw;
  }
}

LocationEventRemovePlayerCommand::LocationEventRemovePlayerCommand(Ref<RemovePlayerRequest> request)
    : _request(std::move(request)), _networkEnvironmentService(Session::Service::Get<INetworkService>()) {}

Task<> LocationEventRemovePlayerCommand::Execute(this LocationEventRemovePlayerCommand self) {
  try {
    // The id comes straight from the network service, so taking a player out needs no player
    // record and no level.
    RequestParameters parameters = co_await WriteCommonParameters(self._networkEnvironmentService, {.Id = true});
    self._request->WriteEventParameters(parameters);
    co_await Send("remove_player", std::move(parameters));
  } catch (...) {
    LogFailure(REQUEST_KEY, std::current_exception());
    throw;
  }
}

UnderwaterLocationEventGetInfoCommand::UnderwaterLocationEventGetInfoCommand(Ref<LocationEventRequest> request,
                                                                             bool ignoreDeadline,
                                                                             CancellationToken token,
                                                                             UnderwaterGetRetries retries)
    : _request(std::move(request)),
      _ignoreDeadline(ignoreDeadline),
      _token(std::move(token)),
      _retries(retries),
      _networkEnvironmentService(Session::Service::Get<INetworkService>()),
      _cheatService(Session::Service::TryGet<ICheatService>()) {}

// Answers a top with true, or null with false when the reply says the player is not in the room.
// Other failures of the request are thrown, so the flag has to be tested before the top is used.
Task<std::pair<Ref<UnderwaterLocationEventTopManager>, bool>> UnderwaterLocationEventGetInfoCommand::Execute(
    this UnderwaterLocationEventGetInfoCommand self) {
  std::string reply;
  try {
    RequestParameters parameters =
        co_await WriteCommonParameters(self._networkEnvironmentService,
                                       {.Id = true, .Level = true, .RealSpent = true, .TimeLapse = true, .Name = true});
    self._request->WriteEventParameters(parameters);
    // Has to follow WriteEventParameters, which puts the deadline in; erased any earlier, it would
    // be written again.
    if (self._ignoreDeadline) parameters.erase("createCompetitionDeadline");
    // Loading the player and level may have taken a while, so a call cancelled meanwhile stops
    // here, before anything is posted.
    self._token.ThrowIfCancelled();
    // Built here and not through Send, as the retries come from the caller and the reply gets its
    // own error check. The handler captures a copy of the command, so it does not depend on this
    // frame's lifetime.
    reply = co_await RequestBuilder::BuildPost(
                Uri::Create(Server, "get"), std::move(parameters), Channel::DirectLowErrors,
                {.RepeatsCount = self._retries.Attempts,
                 .RepeatTimeout = Milliseconds(self._retries.PauseMs),
                 .Handler = [command = self](const std::string& data,
                                             const std::string& uri) { command.ParseResponseErrors(data, uri); }})
                ->SendRequest();
    self._token.ThrowIfCancelled();
  } catch (...) {
    LogFailure(REQUEST_KEY, std::current_exception());
    throw;
  }
  // However the server words it, a reply that names the refusal is no room.
  if (reply.contains(LocationEventUpdateScoreCommand::WRONG_ROOM_ERROR))
    co_return std::pair<Ref<UnderwaterLocationEventTopManager>, bool>{nullptr, false};
  const std::string myUid = self._request->LocationModel->CompetitionUserUid();
  auto top = New<UnderwaterLocationEventTopManager>();
  top->PopulateData(reply, myUid.empty() ? std::nullopt : std::optional(myUid), CheatRows(self._cheatService), 0);
  co_return std::pair<Ref<UnderwaterLocationEventTopManager>, bool>{top, true};
}

// The wrong room refusal is logged and returned from without a throw, which leaves it to Execute
// to answer that there is no room. Other replies go through the default check.
void UnderwaterLocationEventGetInfoCommand::ParseResponseErrors(const std::string& responseData,
                                                                const std::string& uri) const {
  _token.ThrowIfCancelled();
  if (responseData.contains(LocationEventUpdateScoreCommand::WRONG_ROOM_ERROR)) {
    Log::Error(Format("{} Error: {}", REQUEST_KEY, LocationEventUpdateScoreCommand::WRONG_ROOM_ERROR));
    return;
  }
  RequestExtensions::DefaultParseResponseErrors(responseData, uri);
}

}  // namespace Tidewell
