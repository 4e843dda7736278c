#include "game/social/chat/commands/chat_commands.h"

#include <algorithm>
#include <optional>

#include "base/async/busy_flag.h"
#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/network_service.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/chat/held_gifts_model.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/server/chat_server_commands.h"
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
  return std::ranges::any_of(Chat()->Requests(),
                             [serverId](const Ref<ChatMessage>& m) { return m->ServerId == serverId; });
}

// The requests that a gift is being made or settled to, in this session: one at a time each.
BusySet<int64_t>& GiftsUnderWay() {
  static BusySet<int64_t> underWay;
  return underWay;
}

Ref<IHeldChatGiftsModel> HeldGifts() { return ProfileServiceUtility::GetModel<IHeldChatGiftsModel>(); }

std::string HeldGiftId(int64_t request) { return std::to_string(request); }

std::optional<HeldChatGift> FindHeldGift(int64_t request) {
  for (HeldChatGift& gift : HeldGifts()->Gifts())
    if (gift.Request == request) return std::move(gift);
  return std::nullopt;
}

// The chat's own record of the request, which its item shows; none when the chat does not hold it.
Ref<ConsumableRequestMessage> ChatsRequest(int64_t id) {
  for (const Ref<ChatMessage>& message : Chat()->Requests())
    if (auto request = As<ConsumableRequestMessage>(message); request && request->ServerId == id) return request;
  return nullptr;
}

std::string Self() { return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(); }

// Whether the listed requests hold a gift without a send's id: the server lists the giver more often than before it. A
// request that is no longer listed holds none.
bool HoldsTheGift(const std::vector<Ref<ChatMessage>>& listed, const HeldChatGift& gift) {
  const std::string self = Self();
  for (const Ref<ChatMessage>& message : listed)
    if (const auto held = As<ConsumableRequestMessage>(message); held && held->ServerId == gift.Request)
      return std::ranges::count(held->Helpers, self) > gift.Helped;
  return false;
}

// The server judges a gift by its send's id before anything else: a gift refused under it was never counted.
bool IsRefused(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ChatGiftRefused&) {
    return true;
  } catch (...) {
  }
  return false;
}

// Whether the server has the gift, asked by sending it again under its send's id, which it answers Ok when it counted
// the gift, also after the request has been taken, and counts now if it never did; none when it cannot be asked.
Task<std::optional<bool>> TheServerHasTheGift(HeldChatGift gift) {
  std::exception_ptr failure;
  try {
    co_await Chat()->SendConsumablesProvidedReportAgain(gift.Request, gift.Send);
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  if (IsCancellation(failure)) std::rethrow_exception(failure);
  if (IsRefused(failure)) co_return false;
  Log::Warning("The gift could not be sent again to learn whether the server has it: " + MessageOf(failure));
  co_return std::nullopt;
}

// The piece comes back, and the gift is no longer held, in one write.
Task<> GiveThePieceBack(HeldChatGift gift) {
  const auto config = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(gift.Consumable).Execute();
  const HeldStateWrites writes("GiftGivenBack");
  co_await AddConsumablesCommand{.Consumables = {{config, 1}},
                                 .LocationUid = LocationUtility::GetCurrentLocationUid(),
                                 .SourceActionName = Source,
                                 .SourceObjectName = gift.Requester}
      .Execute();
  co_await UpdateModelCommand<IHeldChatGiftsModel>([id = gift.Id](const Ref<IHeldChatGiftsModel>& gifts) {
    gifts->Drop(id);
  }).Execute();
}

// A gift that the server counted: the giver is among the helpers and earns the good's price and experience, written
// together with the end of the gift's hold.
Task<> PayForTheGift(HeldChatGift gift) {
  const auto config = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(gift.Consumable).Execute();
  const Ref<ConsumableRequestMessage> request = ChatsRequest(gift.Request);
  if (request) request->Helpers.push_back(Self());
  {
    const HeldStateWrites writes("GiftPaid");
    co_await UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
      state->SetNeighborHelps(state->NeighborHelps() + 1);
    }).Execute();
    co_await AddConsumablesCommand{
        .Consumables = {{Global::Config::Consumable::GetExperienceConfig(), config->OrderExperience()},
                        {Global::Config::Consumable::GetCoinConfig(), config->SellPrice()}},
        .LocationUid = LocationUtility::GetCurrentLocationUid(),
        .SourceActionName = Source,
        .SourceObjectName = gift.Requester}
        .Execute();
    co_await UpdateModelCommand<IHeldChatGiftsModel>([id = gift.Id](const Ref<IHeldChatGiftsModel>& gifts) {
      gifts->Drop(id);
    }).Execute();
  }
  Message::Neighborhood::FinishedHelp::Publish(gift.Clan, config, 1, request ? request->TargetAmount : 0);
  Message::Other::Event::Publish("ChatDonateEvent.DONATE");
}

}  // namespace

// The gift is held in the state from the spend of its piece until the server's word on it has been paid or given
// back, and the server hears of it only once the spend and the hold are on the state's server: a kill at any moment
// leaves either neither, or the hold, which the chat's next pass settles once.
Task<> GiveConsumablesCommand::Execute(this GiveConsumablesCommand self) {
  const Ref<ConsumableRequestMessage> request = self._request;
  const std::string requester = request->PlayerId.value_or("");
  // One gift to a request at a time, so that the count of the giver's earlier helps tells this one apart.
  const auto giving = GiftsUnderWay().TryHold(request->ServerId);
  if (!giving || HeldGifts()->Holds(HeldGiftId(request->ServerId)))
    throw Error("A gift to this request still waits for the chat server's word");
  // One who has left the clan, whose chat may still show its requests, gives nothing; the server would refuse it too.
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  if (!clans || !clans->IsPlayerInNeighborhood()) throw ChatGiftRefused(ChatGiftRefused::Reason::NotMember);
  // A good without a config fails here, before anything is spent.
  co_await LoadConsumableConfigCommand<ItemConsumableConfig>(request->Consumable).Execute();
  const HeldChatGift gift{.Id = HeldGiftId(request->ServerId),
                          .Send = Chat()->NewSendId(),
                          .Request = request->ServerId,
                          .Clan = NeighborhoodId(),
                          .Consumable = request->Consumable,
                          .Requester = requester,
                          .Helped = static_cast<int>(std::ranges::count(request->Helpers, Self()))};

  {
    // Begun once nothing is left to ask, just before the price is taken, so that the spend and the hold go out in one
    // write.
    Ref<StateWriteBlocker> writes;
    const ScopeGuard release([&writes] {
      if (writes) writes->Dispose();
    });
    co_await SpendConsumablesCommand{.ConsumableUid = request->Consumable,
                                     .ConsumableCount = 1,
                                     .SpendReason = Source,
                                     .SpendObjectName = requester,
                                     .StillWanted =
                                         [&writes] {
                                           writes = New<StateWriteBlocker>("GiftHeld");
                                           return true;
                                         }}
        .Execute();
    co_await UpdateModelCommand<IHeldChatGiftsModel>([gift](const Ref<IHeldChatGiftsModel>& gifts) {
      gifts->Hold(gift);
    }).Execute();
  }
  co_await Session::Service::Get<INetworkService>()->WhenStateWritten();

  // The piece is the server's exactly when the server counted the gift: a refused gift gives it back, one whose answer
  // was lost goes on as the gift's send again says. When the server cannot be asked, or the session ends meanwhile,
  // the gift stays held for the chat's next settling pass.
  std::exception_ptr failure;
  try {
    co_await Chat()->SendConsumablesProvidedReport(request->ServerId, gift.Send);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (IsCancellation(failure)) std::rethrow_exception(failure);
    const std::optional<bool> held = IsRefused(failure) ? std::optional(false) : co_await TheServerHasTheGift(gift);
    if (!held) {
      Log::Warning(
          "The gift's answer was lost and the server could not say whether it has the gift: it is settled "
          "at the chat's next pass");
      std::rethrow_exception(failure);
    }
    if (!*held) {
      co_await GiveThePieceBack(gift);
      std::rethrow_exception(failure);
    }
    Log::Warning("The gift's answer was lost, and the server has the gift: it stands as made");
  }
  co_await PayForTheGift(gift);
}

Task<> SettleHeldGifts(std::vector<Ref<ChatMessage>> listed) {
  const int64_t clan = NeighborhoodId();
  for (const HeldChatGift& held : HeldGifts()->Gifts()) {
    const auto settling = GiftsUnderWay().TryHold(held.Request);
    if (!settling) continue;
    // Read again: a pass that ran meanwhile may have settled it.
    const std::optional<HeldChatGift> gift = FindHeldGift(held.Request);
    if (!gift) continue;
    try {
      if (!gift->Send.empty()) {
        const std::optional<bool> has = co_await TheServerHasTheGift(*gift);
        if (!has) continue;
        if (*has) {
          Log::Info("A gift whose answer was lost is on the server: it stands as made");
          co_await PayForTheGift(*gift);
        } else {
          Log::Info("A gift whose answer was lost is not on the server: its piece comes back");
          co_await GiveThePieceBack(*gift);
        }
      } else if (gift->Clan != clan) {
        // Only the gift's own clan lists its request: the server may have it, and the piece stays spent.
        Log::Warning(
            Format("A gift to a request of clan {} is dropped unsettled: the player is in clan {}", gift->Clan, clan));
        co_await UpdateModelCommand<IHeldChatGiftsModel>([id = gift->Id](const Ref<IHeldChatGiftsModel>& gifts) {
          gifts->Drop(id);
        }).Execute();
      } else if (HoldsTheGift(listed, *gift)) {
        Log::Info("A gift whose answer was lost is on the server: it stands as made");
        co_await PayForTheGift(*gift);
      } else {
        Log::Info("A gift whose answer was lost is not on the server: its piece comes back");
        co_await GiveThePieceBack(*gift);
      }
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      Log::Error("A held gift could not be settled: " + MessageOf(std::current_exception()));
    }
  }
}

bool IsGiftUnderWay(int64_t request) { return GiftsUnderWay().IsBusy(request); }

bool IsGiftHeld(int64_t request) {
  const auto gifts = ProfileServiceUtility::GetModel<IHeldChatGiftsModel>();
  return gifts && gifts->Holds(HeldGiftId(request));
}

bool HasHeldGiftsToSettle() {
  const auto gifts = ProfileServiceUtility::GetModel<IHeldChatGiftsModel>();
  return gifts && std::ranges::any_of(gifts->Gifts(),
                                      [](const HeldChatGift& gift) { return !GiftsUnderWay().IsBusy(gift.Request); });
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
