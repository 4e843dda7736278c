/*
 * Holds the steps that the chat calls share and the parameters that each command adds. Execute
 * writes the common parameters first, then the command's own, and passes them with the route to
 * SendChat, which posts them and hands back the reply's text. The player's id, the clan id and the
 * redirect fields come from session services, so these must be running when a command that reads
 * them is executed.
 */
#include "game/social/chat/server/chat_server_commands.h"

#include <algorithm>

#include "base/text/text.h"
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
#include "game/social/chat/server/chat_modifier.h"
#include "game/social/clans/i_neighborhood_service.h"

namespace Tidewell::Server {
namespace ChatCalls {

// `arguments` holds only names, taken from the command's route; the values follow when
// WriteOwnParameters runs.
void WriteCommonChatParameters(RequestParameters& parameters, const std::string& sender, const char* arguments) {
  CommonModifier common(parameters);
  common.WriteEnvironment().WriteApplicationName().WriteId(sender).WriteSocialNetwork("fb").WriteR();
  common.WriteOstraSignature().WriteS(EnvironmentUtility::GetSBase());
  common.WriteTable("table").WriteRequestId("ignore").WriteExtraParameters(arguments);
}

std::string ChatSender() { return Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(); }

// While this holds, Execute skips a call whose route changes the state and answers with an empty
// string, so an empty answer need not have come from the server.
bool IsStateKept() { return NetworkUtility::IsStateImmutable(); }

Task<std::string> SendChat(ChatRoute route, RequestParameters parameters) {
  RequestOptions options{.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)};
  // A route lists its refusals from the front, so an empty first entry means it has none and the
  // options keep their own handler. The lambda copies the list because `route` is gone once this
  // function returns, before the reply is handled.
  if (!route.Refusals.front().empty())
    options.Handler = [refusals = route.Refusals](const std::string& reply, const std::string& uri) {
      const auto details = RequestExtensions::TryGetErrorDetails(reply);
      // Returning without an error lets the reply through as the answer: "full" reaches a help
      // command this way, while an unlisted error goes on to the default check.
      if (details && std::ranges::find(refusals, details->Error) != refusals.end()) return;
      RequestExtensions::DefaultParseResponseErrors(reply, uri);
    };
  return RequestBuilder::BuildPost(Uri::Create("chat", route.Method), std::move(parameters), route.RequestChannel,
                                   std::move(options))
      ->SendRequest();
}

}  // namespace ChatCalls

void GetAllChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteNeighborhoodId(_neighborhoodId);
}

void GetNewChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters)
      .WriteNeighborhoodId(_neighborhoodId)
      .WriteFromMilliseconds(_from)
      .WriteLimitFromMilliseconds(_limitFrom);
}

void GetChatMessagesCountCommand::WriteOwnParameters(RequestParameters& parameters) const {
  // The limit goes out as "from", already turned into milliseconds by the constructor: second 100
  // becomes 101000, the start of the next second, so items made during second 100 lie before it.
  ChatModifier(parameters).WriteNeighborhoodId(_neighborhoodId).WriteFromMilliseconds(_limitFrom);
}

void AddChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier chat(parameters);
  chat.WriteNeighborhoodId(_neighborhoodId).WriteData(_data);
  // The redirect is read as the parameters are written, not when the command is made, and an empty
  // side is left out.
  const Ref<IStateModel> state = ProfileServiceUtility::GetModel<IStateModel>();
  if (const std::string from = state->RedirectedFrom(); !from.empty())
    WriteRequestParameter(parameters, "redirectedFrom", from);
  if (const std::string to = state->RedirectedTo(); !to.empty()) WriteRequestParameter(parameters, "redirectedTo", to);
  if (!IsBlank(_uniqueId)) chat.WriteUniqueId(_uniqueId);
}

void RemoveChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteMessageId(_messageId);
}

void GetJoinRequestChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteNeighborhoodId(_neighborhoodId).WritePlayerId(_playerId);
}

void GetRequestsChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteNeighborhoodId(_neighborhoodId);
}

void RemoveJoinRequestChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  // No message is named: the clan and the sender among the common parameters tell whose request it
  // is.
  ChatModifier(parameters).WriteNeighborhoodId(_neighborhoodId);
}

void AcceptJoinRequestChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteMessageId(_messageId).WriteText(_text);
}

// Hides the base's Sender without being virtual. WriteParameters finds it by casting to the
// command's own type, so the name and the const must stay as they are.
std::string AcceptJoinRequestChatCommand::Sender() const {
  return Session::Service::Get<INeighborhoodService>()->GetPlayerIdInNeighborhood();
}

void DeclineJoinRequestChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier(parameters).WriteMessageId(_messageId);
}

// HelpAgainChatCommand writes its parameters through here too, so a repeated gift carries the same
// message and gift id as the first.
void HelpChatCommand::WriteOwnParameters(RequestParameters& parameters) const {
  ChatModifier chat(parameters);
  chat.WriteMessageId(_messageId);
  if (!IsBlank(_giftId)) chat.WriteUniqueId(_giftId);
}

}  // namespace Tidewell::Server
