#include "game/social/chat/commands/chat_commands.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/time/i_time_service.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/messages/message_parsing.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {
namespace {

constexpr char Source[] = "chat";

Ref<IChatService> Chat() { return Session::Service::Get<IChatService>(); }

int64_t NeighborhoodId() {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  return clans && clans->GetNeighborhoodModel() ? clans->GetNeighborhoodModel()->Id() : 0;
}

bool IsHeld(int64_t serverId) {
  return std::ranges::any_of(Chat()->Messages(),
                             [serverId](const Ref<ChatMessage>& m) { return m->ServerId == serverId; });
}

// Whether the server holds a gift of the player's to the request that the player's copy lacks: one whose answer was
// lost on the way back after the server had taken it. A server that cannot tell is taken to hold none.
Task<bool> TheServerHasTheGift(Ref<ConsumableRequestMessage> request) {
  const std::string self = ProfileServiceUtility::GetModel<IStateModel>()->CurrentId();
  try {
    const std::string reply = co_await Chat()->RequestConsumableRequests();
    for (const Ref<ChatMessage>& listed : MessageParsing::ParseMessages(reply))
      if (const auto held = As<ConsumableRequestMessage>(listed); held && held->ServerId == request->ServerId)
        co_return std::ranges::count(held->Helpers, self) > std::ranges::count(request->Helpers, self);
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Warning("The help requests could not be read after a gift failed: " + MessageOf(std::current_exception()));
  }
  co_return false;
}

}  // namespace

Task<> GiveConsumablesCommand::Execute(this GiveConsumablesCommand self) {
  const Ref<ConsumableRequestMessage> request = self._request;
  const std::string requester = request->PlayerId.value_or("");
  const auto config = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(request->Consumable).Execute();
  co_await SpendConsumablesCommand{
      .ConsumableUid = request->Consumable, .ConsumableCount = 1, .SpendReason = Source, .SpendObjectName = requester}
      .Execute();

  // The piece is the server's exactly when the server counted the gift: a report that failed on the way there gives it
  // back, one whose answer was lost after the server took it goes on as a gift made.
  std::exception_ptr failure;
  try {
    co_await Chat()->SendConsumablesProvidedReport(request->ServerId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && (IsCancellation(failure) || !co_await TheServerHasTheGift(request))) {
    AddConsumablesCommand{.Consumables = {{config, 1}},
                          .LocationUid = LocationUtility::GetCurrentLocationUid(),
                          .SourceActionName = Source,
                          .SourceObjectName = requester}
        .Execute()
        .Forget();
    std::rethrow_exception(failure);
  }
  if (failure) Log::Warning("The gift's answer was lost, and the server has the gift: it stands as made");

  request->Helpers.push_back(ProfileServiceUtility::GetModel<IStateModel>()->CurrentId());
  UpdateModelCommand<IStateModel>(
      [](const Ref<IStateModel>& state) { state->SetNeighborHelps(state->NeighborHelps() + 1); })
      .Execute()
      .Forget();
  co_await AddConsumablesCommand{
      .Consumables = {{Global::Config::Consumable::GetExperienceConfig(), config->OrderExperience()},
                      {Global::Config::Consumable::GetCoinConfig(), config->SellPrice()}},
      .LocationUid = LocationUtility::GetCurrentLocationUid(),
      .SourceActionName = Source,
      .SourceObjectName = requester}
      .Execute();
  Message::Neighborhood::FinishedHelp::Publish(NeighborhoodId(), config, 1, request->TargetAmount);
  Message::Other::Event::Publish("ChatDonateEvent.DONATE");
}

Task<> TakeConsumablesCommand::Execute(this TakeConsumablesCommand self) {
  const Ref<ConsumableRequestMessage> request = self._request;
  try {
    co_await Chat()->SendConsumablesCollectedReport(request);
  } catch (...) {
    // Once the request is off the server, what was given is the player's whether or not the notice went out.
    if (IsHeld(request->ServerId)) throw;
    Log::Warning(Format("The notice of a taken help request failed: {}", MessageOf(std::current_exception())));
  }
  request->Taken = true;
  const auto config = co_await LoadConsumableConfigCommand<IConsumableConfig>(request->Consumable).Execute();
  co_await AddConsumablesCommand{.Consumables = {{config, request->HelpersCount()}},
                                 .LocationUid = LocationUtility::GetCurrentLocationUid(),
                                 .SourceActionName = Source,
                                 .SourceObjectName = request->PlayerId.value_or("")}
      .Execute();
}

Task<> RequestConsumablesCommand::Execute(this RequestConsumablesCommand self) {
  const Ref<NeighborhoodConfig> config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
  const DateTime endTime = ITimeService::Now() + config->RequestDuration();
  co_await Chat()->SendConsumableRequest(self._consumable->Uid(), static_cast<uint32_t>(std::max(self._amount, 0)),
                                         endTime);
  co_await UpdateModelCommand<IStateModel>([endTime](const Ref<IStateModel>& state) {
    state->SetNeighborhoodRequestEndTime(endTime);
  }).Execute();
}

Task<> ReactOnJoinRequestCommand::Execute(this ReactOnJoinRequestCommand self) {
  const Ref<JoinRequestMessage> request = self._request;
  request->Accepter = Session::Service::Get<INeighborhoodService>()->GetPlayerIdInNeighborhood();
  try {
    if (self._accept)
      co_await Chat()->AcceptJoinRequest(request);
    else
      co_await Chat()->DeclineJoinRequest(request->ServerId);
  } catch (...) {
    request->Accepter.reset();
    throw;
  }
}

Task<> RequestChatMessagesCommand::Execute(this RequestChatMessagesCommand) {
  const Ref<IChatService> chat = Chat();
  if (chat->Messages().empty())
    co_await chat->RequestAllMessages();
  else
    co_await chat->RequestNewMessages();
}

Task<> RequestJoinNeighborhoodCommand::Execute(this RequestJoinNeighborhoodCommand self) {
  co_await Chat()->SendJoinRequest(self._message, self._neighborhoodId);
  const int64_t id = self._neighborhoodId;
  UpdateModelCommand<IStateModel>([id](const Ref<IStateModel>& state) { state->SetRequestedNeighborhoodId(id); })
      .Execute()
      .Forget();
}

Task<std::vector<Ref<ChatMessage>>> SendChatMessageCommand::Execute(this SendChatMessageCommand self) {
  const Ref<IChatService> chat = Chat();
  co_await chat->SendTextMessage(self._message);
  co_return co_await chat->RequestNewMessages();
}

}  // namespace Tidewell
