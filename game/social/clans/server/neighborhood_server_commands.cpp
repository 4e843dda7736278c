/*
 * Sends the clan server's requests and turns their answers into text, a join status or an
 * exception. A command usually lets Common fill the shared signed block, adds its own parameters
 * through NeighborhoodModifier and hands the set to Post, which sends it to the server named by
 * ServerKey. Commands that change something on the server first check whether the state is
 * immutable and then send nothing; the reading ones skip that check. Joins and member changes also
 * pass the answer through a helper that looks for a refusal.
 */
#include "game/social/clans/server/neighborhood_server_commands.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/server/flash_server_error.h"
#include "game/social/clans/server/neighborhood_modifier.h"

namespace Tidewell {
namespace {

// "neighborhood", or its twin of a chosen debug environment.
std::string SenderId() { return Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(); }

// The block that every signed clan request starts with.
RequestParameters Common(const std::string& id, const std::optional<std::string>& sargs) {
  // Both modifiers write into this one set: the shared parameters here, the command's own after it
  // is returned.
  RequestParameters parameters;
  CommonModifier common(parameters);
  common.WriteEnvironment().WriteApplicationName().WriteId(id).WriteSocialNetwork("fb").WriteR();
  common.WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase()).WriteTable("table").WriteRequestId("ignore");
  // The text lists names of the command's own parameters, such as "neighborhoodID,data" for an
  // update. The two searches pass nullopt and send no such list.
  if (sargs) common.WriteExtraParameters(*sargs);
  return parameters;
}

// Chooses the handler that examines the answer. Flash is needed wherever a refusal must reach the
// command as an answer, as JoinStatusOf and CheckedMemberAnswer expect.
enum class Check { Default, Flash };

// Path and parameters are taken by value because this is a coroutine: its frame must own them
// while the request is pending, after the caller's temporaries may be gone.
Task<std::string> Post(std::string path, RequestParameters parameters, Check check,
                       Channel channel = Channel::QueueWarning) {
  // The repeat settings mean that the server may get the same request more than once, so a command
  // has to cope with the answer to a second copy.
  co_return co_await RequestBuilder::BuildPost(
      Uri::Create(Neighborhood::ServerKey(), path), std::move(parameters), channel,
      {.RepeatsCount = 5,
       .RepeatTimeout = Milliseconds(1000),
       .Handler = check == Check::Flash ? &RequestExtensions::FlashParseResponseErrors
                                        : &RequestExtensions::DefaultParseResponseErrors})
      ->SendRequest();
}

// A join is done when the server refused nothing, or the player was a member already.
NeighborhoodJoinStatus JoinStatusOf(const std::string& answer) {
  // No refusal means success. "already-joined" does too, so a join repeated after its first answer
  // was lost still ends well. "banned" and "nb-removed" have statuses of their own, and any other
  // refusal, such as "limit", becomes plain Failed.
  const std::optional<std::string> refusal = RequestExtensions::RefusalOf(answer);
  if (!refusal || *refusal == FlashServerError::JOINED) return NeighborhoodJoinStatus::Success;
  if (*refusal == FlashServerError::BANNED) return NeighborhoodJoinStatus::FailedBanned;
  if (*refusal == FlashServerError::NB_REMOVED) return NeighborhoodJoinStatus::FailedRemoved;
  return NeighborhoodJoinStatus::Failed;
}

// A kick or a role change that the server refused fails; a member who has gone is a case of its own.
std::string CheckedMemberAnswer(const std::string& answer, const char* requestKey) {
  // An answer without a refusal goes back unchanged. "no player" throws the exception that callers
  // can tell apart; "no rights" on a kick throws an Error reading "[KickNeighborhoodCommand] The
  // clan server refused: no rights".
  const std::optional<std::string> refusal = RequestExtensions::RefusalOf(answer);
  if (!refusal) return answer;
  if (*refusal == FlashServerError::NO_PLAYER) throw NoNeighborhoodPlayerException();
  throw Error(Format("[{}] The clan server refused: {}", requestKey, *refusal));
}

}  // namespace

// Without a debug environment this is plain "neighborhood"; an environment called "test" would
// give "neighborhood_test". Post asks for it on each request, so a changed environment applies
// from the next one.
std::string Neighborhood::ServerKey() {
  const std::string environment = EnvironmentUtility::DebugEnvironment();
  return environment.empty() ? "neighborhood" : "neighborhood_" + environment;
}

NeighborhoodModifier& NeighborhoodModifier::WriteRole(ClanRole role) {
  return Write("role", ClanRoleConverter::ToString(role));
}

std::string NeighborhoodModifier::Joined(const std::vector<std::string>& ids) { return Join(ids, ","); }

// The command is taken by value, as in the other Execute methods, so the coroutine keeps its own
// copy of the inputs while it waits. SilentErrors moves the request from the warning queue to the
// direct channel with errors disabled.
Task<std::string> GetNeighborhoodCommand::Execute(this GetNeighborhoodCommand self) {
  RequestParameters parameters = Common(SenderId(), "neighborhoodID");
  NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId);
  co_return co_await Post("get", std::move(parameters), Check::Flash,
                          self.SilentErrors ? Channel::DirectDisableErrors : Channel::QueueWarning);
}

Task<std::string> UpdateNeighborhoodCommand::Execute(this UpdateNeighborhoodCommand self) {
  // Nothing is sent while the state is immutable. The caller gets an empty string and no
  // exception, so an empty result must not be read as a server answer.
  if (NetworkUtility::IsStateImmutable()) co_return std::string();
  RequestParameters parameters = Common(SenderId(), "neighborhoodID,data");
  NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId).WriteData(self.Data);
  co_return co_await Post("update", std::move(parameters), Check::Default);
}

Task<NeighborhoodJoinStatus> AcceptNeighborhoodCommand::Execute(this AcceptNeighborhoodCommand self) {
  // A join that was not sent reports Failed, because this command has no separate status for it.
  if (NetworkUtility::IsStateImmutable()) co_return NeighborhoodJoinStatus::Failed;
  try {
    RequestParameters parameters = Common(SenderId(), "neighborhoodID,player");
    NeighborhoodModifier(parameters)
        .WriteNeighborhoodId(self.NeighborhoodId)
        .WritePlayerId(self.PlayerId)
        .WriteMaster(self.Master)
        .WritePs(0);
    co_return JoinStatusOf(co_await Post("accept-join", std::move(parameters), Check::Flash));
  } catch (...) {
    // Cancellation must go on to the awaiting code; turned into Failed, it would look like a
    // refused join. Other exceptions are logged and end as Failed, so callers need to handle only
    // the status.
    if (IsCancellation(std::current_exception())) throw;
    Log::Error("[AcceptNeighborhoodCommand] Error occured. Message: " + MessageOf(std::current_exception()));
  }
  co_return NeighborhoodJoinStatus::Failed;
}

Task<std::string> KickNeighborhoodCommand::Execute(this KickNeighborhoodCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return std::string();
  RequestParameters parameters = Common(SenderId(), "neighborhoodID,player,user");
  NeighborhoodModifier(parameters)
      .WriteNeighborhoodId(self.NeighborhoodId)
      .WritePlayer(self.PlayerId)
      .WriteUser(self.User);
  // The refusal check runs on the finished answer, outside any try block, so its exceptions reach
  // the caller.
  co_return CheckedMemberAnswer(co_await Post("kick", std::move(parameters), Check::Flash), REQUEST_KEY);
}

Task<std::string> SetRoleNeighborhoodCommand::Execute(this SetRoleNeighborhoodCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return std::string();
  // The clan service may be absent. If it is there, the request goes out under the player's id
  // within the clan; otherwise under the network id that the other commands use.
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  RequestParameters parameters =
      Common(clans ? clans->GetPlayerIdInNeighborhood() : SenderId(), "neighborhoodID,user,role");
  NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId).WriteUser(self.User).WriteRole(self.Role);
  co_return CheckedMemberAnswer(co_await Post("set-role", std::move(parameters), Check::Flash), REQUEST_KEY);
}

Task<std::string> SearchNameNeighborhoodCommand::Execute(this SearchNameNeighborhoodCommand self) {
  RequestParameters parameters = Common(SenderId(), std::nullopt);
  NeighborhoodModifier modifier(parameters);
  modifier.WriteLimit(self.Limit).WriteName(self.Name).WritePs(0);
  // With nothing to exclude, the parameter is left out instead of being sent empty.
  if (!self.ExcludeIds.empty()) modifier.WriteExcludes(self.ExcludeIds);
  co_return co_await Post("search-name", std::move(parameters), Check::Default);
}

Task<std::string> Server::CreateNeighborhoodCommand::Execute(this CreateNeighborhoodCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return std::string();
  RequestParameters parameters = Common(SenderId(), "data");
  NeighborhoodModifier(parameters).WriteData(self.Data).WritePs(0);
  co_return co_await Post("create", std::move(parameters), Check::Default);
}

Task<NeighborhoodJoinStatus> Server::JoinNeighborhoodCommand::Execute(this JoinNeighborhoodCommand self) {
  // The check comes before the profile is read, so an immutable state needs no state model here.
  if (NetworkUtility::IsStateImmutable()) co_return NeighborhoodJoinStatus::Failed;
  try {
    // The redirect ids come from the player's own state, and each is sent only when it is not
    // empty. Reading the model inside the try block means that an exception from it also ends as
    // Failed.
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    RequestParameters parameters = Common(SenderId(), "neighborhoodID,level");
    NeighborhoodModifier(parameters)
        .WriteNeighborhoodId(self.NeighborhoodId)
        .WriteLevel(self.Level)
        .WriteRedirectedFrom(state->RedirectedFrom())
        .WriteRedirectedTo(state->RedirectedTo())
        .WritePs(0);
    co_return JoinStatusOf(co_await Post("join", std::move(parameters), Check::Flash));
  } catch (...) {
    // As with an accepted join, only cancellation leaves this method as an exception; the rest
    // becomes Failed, here without a log entry.
    if (IsCancellation(std::current_exception())) throw;
  }
  co_return NeighborhoodJoinStatus::Failed;
}

Task<std::string> Server::QuitNeighborhoodCommand::Execute(this QuitNeighborhoodCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return std::string();
  RequestParameters parameters = Common(SenderId(), "neighborhoodID,user");
  NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId).WriteUser(self.User);
  // The clan server's refusals come back as answers: a quit sent again after its answer was lost finds the player gone
  // already, and its "no player" is for the clan service to settle, not an error to retry.
  co_return co_await Post("quit", std::move(parameters), Check::Flash);
}

Task<std::string> Server::SearchNeighborhoodCommand::Execute(this SearchNeighborhoodCommand self) {
  RequestParameters parameters = Common(SenderId(), std::nullopt);
  NeighborhoodModifier modifier(parameters);
  // Smart search is sent as "true" only if it was asked for and no clans are excluded. With
  // SmartSearch set and one excluded id, the server gets "false" together with the list.
  modifier.WriteLimit(self.Limit)
      .WriteUseSmartSearch(self.SmartSearch && self.ExcludeIds.empty())
      .WriteMaxLevel(self.MaxLevel)
      .WriteLanguage(self.Language)
      .WriteLastRegattaTime(self.LastRegattaTime)
      .WriteRealSpent(self.RealSpent)
      .WritePs(0);
  if (!self.ExcludeIds.empty()) modifier.WriteExcludes(self.ExcludeIds);
  // The writer turns 0 into "1", so every search through this command carries maxRegattaLeague=1.
  modifier.WriteMaxRegattaLeague(0);
  co_return co_await Post("search", std::move(parameters), Check::Default);
}

Task<> Neighborhood::SaveSpentNeighborhoodCommand::Execute(this SaveSpentNeighborhoodCommand self) {
  if (NetworkUtility::IsStateImmutable()) co_return;
  try {
    // The shared block is built by hand because Common would add the signature. The sender id
    // comes from the command's own Network, not from the session, so Network must be set before
    // Execute runs.
    RequestParameters parameters;
    CommonModifier common(parameters);
    common.WriteEnvironment().WriteApplicationName().WriteSocialNetwork("fb").WriteTable("table");
    common.WriteId(self.Network->GetPlayerIdentifier().Id()).WriteRequestId("ignore");
    common.WriteExtraParameters("neighborhoodID,realSpentSum");
    NeighborhoodModifier(parameters).WriteNeighborhoodId(self.NeighborhoodId).WriteRealSpentSum(self.Spent);
    co_await Post("set-real-spent-sum", std::move(parameters), Check::Flash);
  } catch (...) {
    // Cancellation is no failure and stays out of the log.
    if (!IsCancellation(std::current_exception()))
      Log::Error(Format("{0} {1}", "SaveSpentNeighborhoodCommand", MessageOf(std::current_exception())));
    // Unlike the joins, this command has no status to return, so the caller learns of a failure
    // only through the rethrown exception.
    throw;
  }
}

}  // namespace Tidewell
