/*
 * Reads players' data by two routes. The raw reads build a signed parameter list with
 * ReadParameters, post it to the read proxy on the caller's channel and return the reply unparsed;
 * GetPlayerStateCommand builds on one of them and parses a single summary. The other two commands
 * ask the people service instead. Each Execute takes its command by value, so the coroutine owns
 * the arguments and a temporary command may be gone before the reply comes.
 */
#include "game/network/players/player_commands.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/identity/player_identifier.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/modifiers/protocol_modifiers.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/social/people/done_player.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {
namespace {

constexpr char ReadProxy[] = "state_server_read_proxy";
// Matches the eleven Write calls in ReadParameters, so that the list need not grow as it fills;
// raise it along with another write.
constexpr size_t READ_PARAMETERS = 11;

// Written in this order, each signature over what stands before it.
RequestParameters ReadParameters(const std::vector<std::string>& keys, const std::vector<std::string>& users,
                                 const std::string& id, const std::string& socialNetwork) {
  RequestParameters parameters;
  parameters.reserve(READ_PARAMETERS);
  CommonModifier common(parameters);
  common.WriteTable("state").WriteRequestId("ignore").WriteEnvironment().WriteApplicationName();
  common.WriteId(id).WriteSocialNetwork(socialNetwork).WriteR().WriteOstraSignature();
  common.WriteS(EnvironmentUtility::GetSBase());
  // Keys and users stay behind the signatures: moved above WriteOstraSignature, they would change
  // the text it signs.
  PlayersModifier(parameters).WriteKeys(keys).WriteUsers(users);
  return parameters;
}

const std::vector<std::string> SummaryKeys{"consumables.level", "sessionTime",         "consumables.xp",
                                           "consumables.coin",  "consumables.diamond", "neighborhoodID"};

}  // namespace

Server::GetPlayerCommand::GetPlayerCommand(std::vector<std::string> keys, std::string userId, Channel channel)
    : _keys(std::move(keys)), _userId(std::move(userId)), _channel(channel) {}

Task<std::string> Server::GetPlayerCommand::Execute(this GetPlayerCommand self) {
  // The player asked about also fills the request's own id and network, taken from the parsed
  // form; the users list keeps the unsplit network:id.
  const PlayerIdentifier target = PlayerIdentifier::Parse(self._userId);
  RequestParameters parameters = ReadParameters(self._keys, {self._userId}, target.SocialId(), target.SocialNetwork());
  co_return co_await RequestBuilder::BuildPost(Uri::Create(ReadProxy, "adapters/get-vars"), std::move(parameters),
                                               self._channel)
      ->SendRequest();
}

ReadPlayersCommand::ReadPlayersCommand(std::vector<std::string> keys, std::vector<std::string> userIds, Channel channel)
    : _keys(std::move(keys)), _userIds(std::move(userIds)), _channel(channel) {}

Task<std::string> ReadPlayersCommand::Execute(this ReadPlayersCommand self) {
  // Here the request's id is that of the current player, with "fb" as its network, whoever the
  // listed users are.
  const std::string ownId = EnvironmentUtility::GetPlayerIdentifier().Id();
  RequestParameters parameters = ReadParameters(self._keys, self._userIds, ownId, "fb");
  co_return co_await RequestBuilder::BuildPost(Uri::Create(ReadProxy, "adapters/get-vars-multi"), std::move(parameters),
                                               self._channel)
      ->SendRequest();
}

GetPlayerStateCommand::GetPlayerStateCommand(std::string userId) : _userId(std::move(userId)) {}

Task<std::optional<DonePlayer>> GetPlayerStateCommand::Execute(this GetPlayerStateCommand self) {
  Log::Info("[GetPlayerStateCommand] Start getting state by id " + self._userId, LogTag::Network);
  std::optional<DonePlayer> first;
  try {
    const std::string reply =
        co_await Server::GetPlayerCommand(SummaryKeys, self._userId, Channel::DirectLowErrors).Execute();
    // A reply with no list at all, null or nothing, finds nobody as an empty list does.
    if (IsBlank(reply)) co_return std::nullopt;
    // Parsed only once blank text is ruled out, since that is not valid JSON and would end in the
    // Error below.
    const Json records = Json::Parse(reply);
    if (records.IsNull()) co_return std::nullopt;
    const std::vector<DonePlayer> players = DonePlayer::ListFromJson(records);
    // One id was asked for, so the first record is the answer; an empty list leaves `first` unset.
    if (!players.empty()) first = players.front();
  } catch (const CancelledError&) {
    // Caught ahead of the general handler and passed on unchanged, so that a cancelled read is not
    // reported as a failed one.
    throw;
  } catch (const std::exception& error) {
    // A failed transfer and a malformed reply both arrive here, and the new Error adds the id to
    // their text.
    throw Error("Failed to get player state by id " + self._userId + ". " + error.what());
  }
  co_return first;
}

Players::GetPlayerCommand::GetPlayerCommand(std::string id) : _id(std::move(id)) {}

Task<Ref<IPlayer>> Players::GetPlayerCommand::Execute(this GetPlayerCommand self) {
  co_return co_await Session::Service::Get<IPeopleService>()->GetPlayerAsync(self._id);
}

GetPlayersCommand::GetPlayersCommand(std::vector<std::string> ids, Channel channel)
    : _ids(std::move(ids)), _channel(channel) {}

Task<std::vector<Ref<IPlayer>>> GetPlayersCommand::Execute(this GetPlayersCommand self) {
  co_return co_await Session::Service::Get<IPeopleService>()->GetPlayers(self._ids, self._channel);
}

}  // namespace Tidewell
