/*
 * Sends reads and writes of players' states to the state server of the player's social network,
 * unless a read is given an address of its own. A command that talks to the server fills one
 * parameter map through modifiers, posts it and returns the reply. The set and get commands only
 * run the table commands on the "state" table, while the bot's state comes from loaded content.
 * The writes return early, with nothing sent, while the state is immutable.
 */
#include "game/network/state/state_commands.h"

#include "game/core/global/global.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/modifiers/protocol_modifiers.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/social/people/bot_state_config.h"

namespace Tidewell {
namespace {

constexpr char StateTable[] = "state";
constexpr char StateMethod[] = "state";
// Goes out as the request id of reads and writes that have no id of their own.
constexpr char IgnoredRequestId[] = "ignore";

// The parameters that a state write sends, and a table's write or read: their maps are sized once.
constexpr size_t WRITE_PARAMETERS = 14;
constexpr size_t TABLE_PARAMETERS = 12;

// Three attempts in all, two seconds apart, for the batch write alone. The table commands pass no
// options and so get the defaults: five attempts, one second apart.
constexpr int MAX_REPEAT_COUNT = 3;
constexpr Milliseconds REPEAT_TIMEOUT{2000};

RequestParameters NewParameters(size_t count) {
  RequestParameters parameters;
  parameters.reserve(count);
  return parameters;
}

// The network's name completes the variable's key: for a network "abc" it is "state_server_abc".
// The variable is looked up only when the address is asked for.
Ref<IUriDescriptor> StateServerUri(const PlayerIdentifier& player, std::string path) {
  return Uri::Create("state_server_" + player.SocialNetwork(), std::move(path));
}

// The parameter map keeps the order of first writing, so the order of the modifier calls, here and
// in the commands, is the order of the fields in the form.
void WriteSender(CommonModifier& common, const std::string& id, const std::string& socialNetwork) {
  common.WriteEnvironment().WriteApplicationName().WriteId(id).WriteSocialNetwork(socialNetwork).WriteR();
}

// The testers' copies of states, and the deletion of a whole state, are the testers' tools alone; under an identity a
// tester has chosen, every state request is. Such a request names the tester after everything else.
constexpr char SavesTable[] = "saves";

void WriteTesterWhenDebug(CommonModifier& common, bool isDebugRequest) {
  if (isDebugRequest || NetworkUtility::IsDebugIdentity()) common.WriteTester();
}

}  // namespace

// The current player is looked up when the command is made, not when it runs, so a change of
// identity in between does not redirect the batch.
WriteStateCommand::WriteStateCommand(std::string sessionId, std::string serverVersion, std::string cmd,
                                     std::string requestId)
    : WriteStateCommand(EnvironmentUtility::GetPlayerIdentifier(), std::move(sessionId), std::move(serverVersion),
                        std::move(cmd), std::move(requestId)) {}

WriteStateCommand::WriteStateCommand(PlayerIdentifier player, std::string sessionId, std::string serverVersion,
                                     std::string cmd, std::string requestId)
    : _playerIdentifier(std::move(player)),
      _sessionId(std::move(sessionId)),
      _serverVersion(std::move(serverVersion)),
      _cmd(std::move(cmd)),
      _requestId(std::move(requestId)) {}

// Session id and request id stay empty. The flag makes `Execute` leave the first out and send
// "ignore" for the second.
WriteStateCommand::WriteStateCommand(PlayerIdentifier player, std::string serverVersion, std::string cmd)
    : _playerIdentifier(std::move(player)),
      _serverVersion(std::move(serverVersion)),
      _cmd(std::move(cmd)),
      _requestIgnore(true) {}

// The command is taken by value, so the coroutine's frame owns a copy. A temporary command may
// thus be gone while its request is still under way, and `player` below refers into that copy.
Task<std::string> WriteStateCommand::Execute(this WriteStateCommand self) {
  // Hands back the batch's own id, just as an acknowledging server would, so the caller sees the
  // batch as accepted. It is empty for a command made without an id.
  if (NetworkUtility::IsStateImmutable()) co_return self._requestId;

  const PlayerIdentifier& player = self._playerIdentifier;
  RequestParameters parameters = NewParameters(WRITE_PARAMETERS);
  CommonModifier common(parameters);
  StateModifier state(parameters);
  common.WriteTable(StateTable).WriteMethod(StateMethod);
  WriteSender(common, player.Id(), player.SocialNetwork());
  common.WriteOstraSignature();
  state.WriteServerVersion(self._serverVersion).WriteCmd(self._cmd);
  common.WriteRequestId(self._requestIgnore ? IgnoredRequestId : self._requestId);
  if (!self._requestIgnore) state.WriteSessionId(self._sessionId);
  common.WriteSs();
  // The tester is named when the whole batch equals "deleteState"; other batches name one only
  // under a debug identity.
  WriteTesterWhenDebug(common, self._cmd == DELETE_STATE);

  const RequestOptions options{.RepeatsCount = MAX_REPEAT_COUNT,
                               .RepeatTimeout = REPEAT_TIMEOUT,
                               .Handler = &RequestExtensions::ParseDBValueMissingError,
                               .Markers = MarkerSearch::WholeReply};
  // The sender is a temporary that lives to the end of this expression, so awaiting here keeps it
  // alive until the reply has come or the attempts have failed.
  co_return co_await RequestBuilder::BuildPost(StateServerUri(player, "adapters/pack"), std::move(parameters),
                                               Channel::DirectCriticalErrors, options)
      ->SendRequest();
}

WriteStateTableCommand::WriteStateTableCommand(PlayerIdentifier player, std::string state, std::string table,
                                               ParametersAppender parametersAppender, Channel channel)
    : _playerIdentifier(std::move(player)),
      _state(std::move(state)),
      _table(std::move(table)),
      _parametersAppender(std::move(parametersAppender)),
      _channel(channel) {}

Task<std::string> WriteStateTableCommand::Execute(this WriteStateTableCommand self) {
  // A table write has no request id to hand back, so the reply is empty.
  if (NetworkUtility::IsStateImmutable()) co_return "";

  const PlayerIdentifier& player = self._playerIdentifier;
  RequestParameters parameters = NewParameters(TABLE_PARAMETERS);
  CommonModifier common(parameters);
  // The player is named twice, as the owner of the state and, in the next call, as the sender.
  common.WriteStateId(player.Id()).WriteTable(self._table).WriteMethod(StateMethod).WriteRequestId(IgnoredRequestId);
  WriteSender(common, player.Id(), player.SocialNetwork());
  common.WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase());
  StateModifier(parameters).WriteState(self._state);
  // Calling an empty `std::function` throws, and the set command passes one.
  if (self._parametersAppender) self._parametersAppender(common);
  WriteTesterWhenDebug(common, self._table == SavesTable);

  const auto uri = StateServerUri(player, "adapters/set-state");
  co_return co_await RequestBuilder::BuildPost(uri, std::move(parameters), self._channel)->SendRequest();
}

SetStateCommand::SetStateCommand(PlayerIdentifier player, std::string state, Channel channel)
    : _playerIdentifier(std::move(player)), _state(std::move(state)), _channel(channel) {}

// This is no coroutine: it returns the task of a temporary table command. That works because the
// table command's `Execute` copies the command into its own frame; taking it by reference there
// would leave the task with a dangling one.
Task<std::string> SetStateCommand::Execute(this SetStateCommand self) {
  return WriteStateTableCommand(self._playerIdentifier, self._state, StateTable, {}, self._channel).Execute();
}

ReadStateTableCommand::ReadStateTableCommand(std::string userId, std::string userIdToGetState, std::string table,
                                             ParametersAppender parametersAppender, Ref<IUriDescriptor> stateServerUri,
                                             Channel channel)
    : _userId(std::move(userId)),
      _userIdToGetState(std::move(userIdToGetState)),
      _table(std::move(table)),
      _parametersAppender(std::move(parametersAppender)),
      _stateServerUri(std::move(stateServerUri)),
      _channel(channel) {}

Task<std::string> ReadStateTableCommand::Execute(this ReadStateTableCommand self) {
  const bool isOwn = self._userIdToGetState.empty();
  // Just the network of this identity is used, for the sender's parameters and for the choice of
  // server. The id sent as the sender is `_userId`, whether the state read is the user's own or
  // another's.
  const auto target =
      isOwn ? EnvironmentUtility::GetPlayerIdentifier() : PlayerIdentifier::Parse(self._userIdToGetState);

  RequestParameters parameters = NewParameters(TABLE_PARAMETERS);
  CommonModifier common(parameters);
  common.WriteTable(self._table).WriteMethod(StateMethod).WriteRequestId(IgnoredRequestId);
  WriteSender(common, self._userId, target.SocialNetwork());
  common.WriteIsQa(self._userId).WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase());
  if (!isOwn) common.WriteUserIdToGetState(self._userIdToGetState);
  if (self._parametersAppender) self._parametersAppender(common);
  WriteTesterWhenDebug(common, self._table == SavesTable);

  // A descriptor given by the caller wins. Null, which the get command passes, falls back to the
  // server of the target's network.
  const auto uri = self._stateServerUri ? self._stateServerUri : StateServerUri(target, "adapters/state");
  co_return co_await RequestBuilder::BuildPost(uri, std::move(parameters), self._channel)->SendRequest();
}

GetStateCommand::GetStateCommand(std::string userId, std::string userIdToGetState, Channel channel)
    : _userId(std::move(userId)), _userIdToGetState(std::move(userIdToGetState)), _channel(channel) {}

Task<std::string> GetStateCommand::Execute(this GetStateCommand self) {
  return ReadStateTableCommand(self._userId, self._userIdToGetState, StateTable, {}, nullptr, self._channel).Execute();
}

// Waits for the bot's config to load and returns the state in it; no parameters are built and no
// channel is chosen.
Task<std::string> BotStateCommand::Execute(this BotStateCommand) {
  co_return (co_await Global::Config::LoadBotStateConfig())->State();
}

}  // namespace Tidewell
