/*
 * Runs the clan operations as coroutines that tie three parties together: the clan service, the
 * clan id stored in the player's state, and the chat that tells members what happened. The service
 * is asked first, and the stored id and the chat notice follow only once it has answered without
 * throwing. Each Execute takes its command by value, so the fields live in the coroutine's own
 * frame and a temporary command can be awaited. The chat is optional throughout, and its steps are
 * skipped in a session without one.
 */
#include "game/social/clans/neighborhood_commands.h"

#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell::Neighborhood {
namespace {

// Entering a clan also clears the old clan id. The two places that reset the stored id to 0 leave
// the old one as it is.
Task<> StoreClanId(int64_t id) {
  co_await UpdateModelCommand<IStateModel>([id](const Ref<IStateModel>& state) {
    state->SetNeighborhoodId(id);
    state->SetOldNeighborhoodId(0);
  }).Execute();
}

// The state request for the stored clan, tried again a second later as long as it fails, fifteen times at most. One
// outage is one alert: the attempts after the first fail silently, each logged.
Task<bool> RequestStateNeighborhood(Ref<INeighborhoodService> clans, bool quiet) {
  // Counts down from 15: the attempt at 15 may alert the player unless `quiet`, those from 14 to 1
  // are silent, and 0 throws. A failed last attempt is also logged and followed by the delay
  // before that throw.
  for (int left = RequestUserNeighborhoodCommand::MAX_REATTEMPTS;; --left) {
    // Not a cancellation: that would pass as the end of the session.
    if (left <= 0) throw Error("RequestStateNeighborhood Max reattempts count reached");
    const bool silent = quiet || left < RequestUserNeighborhoodCommand::MAX_REATTEMPTS;
    std::string failure;
    try {
      // The stored id is read anew for each attempt, so a clan change during the delay is
      // followed.
      co_return co_await clans->RequestStateNeighborhood(
          ProfileServiceUtility::GetModel<IStateModel>()->NeighborhoodId(), silent);
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      // Only the text is kept here, because a coroutine cannot co_await inside a catch block; the
      // delay has to come after it.
      failure = MessageOf(std::current_exception());
    }
    Log::Info("RequestUserNeighborhoodCommand Failed making neighborhood request, reattempting: " + failure);
    co_await Delay(Milliseconds(RequestUserNeighborhoodCommand::REATTEMPT_DELAY_MS));
  }
}

// The clan's chat, where the steps of its members are told; none in a session without it.
Ref<IChatService> Chat() { return Session::Service::TryGet<IChatService>(); }

}  // namespace

// A clan founded stays founded, and paid for, when only its notice in the chat fails.
Task<> CreateNeighborhoodCommand::Execute(this CreateNeighborhoodCommand self) {
  const auto clans = Session::Service::Get<INeighborhoodService>();
  co_await clans->CreateNeighborhood(self.ClanData);
  // The new clan's id is known only from the record the service holds after the creation, so this
  // must follow the await above. The write itself is not awaited, and the chat notice does not
  // wait for it.
  StoreClanId(clans->GetNeighborhoodModel()->Id()).Forget();
  if (const auto chat = Chat()) {
    try {
      co_await chat->SendCreatedNeighborhoodReport();
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      Log::Error("The chat's notice of the new clan failed: " + MessageOf(std::current_exception()));
    }
  }
}

Task<NeighborhoodJoinStatus> JoinNeighborhoodCommand::Execute(this JoinNeighborhoodCommand self) {
  const auto clans = Session::Service::Get<INeighborhoodService>();
  const NeighborhoodJoinStatus status =
      self.AccepterId.empty()
          ? co_await clans->JoinNeighborhood(self.NeighborhoodId)
          : co_await clans->JoinNeighborhoodIfAccepted(
                self.NeighborhoodId, ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(), self.AccepterId);
  // Any refusal ends here, before the stored id is touched, so the player keeps the clan state
  // from before the attempt.
  if (status != NeighborhoodJoinStatus::Success) co_return status;
  co_await StoreClanId(self.NeighborhoodId);
  // The notice goes out only if the server confirms the membership. Without that confirmation the
  // result is still Success, since the join itself was accepted.
  if (co_await clans->RequestStateNeighborhood(self.NeighborhoodId))
    if (const auto chat = Chat()) co_await chat->SendJoinedNeighborhoodReport();
  co_return NeighborhoodJoinStatus::Success;
}

Task<> KickNeighborCommand::Execute(this KickNeighborCommand self) {
  co_await Session::Service::Get<INeighborhoodService>()->KickNeighbor(self.KickTargetId);
  // The record's load ends also when it fails; the notice then goes without a name.
  const Ref<IPlayer> member = Session::Service::Get<IPeopleService>()->GetPlayer(self.KickTargetId);
  // The lambda holds its own reference to the member, which keeps the record alive for the length
  // of the wait.
  co_await WaitUntil([member] { return member->Loaded(); });
  if (const auto chat = Chat())
    co_await chat->SendPlayerKickedReport(member->FirstName().value_or(""), self.KickTargetId);
}

Task<> QuitNeighborhoodCommand::Execute(this QuitNeighborhoodCommand) {
  const auto clans = Session::Service::Get<INeighborhoodService>();
  const Ref<NeighborhoodModel> left = clans->GetNeighborhoodModel();
  // Taken before the quit, because afterwards the service's record no longer stands for the clan
  // that was left. It is 0 when no record has arrived yet.
  const int64_t leftId = left ? left->Id() : 0;
  co_await clans->QuitNeighborhood();
  if (const auto chat = Chat()) chat->SendQuitNeighborhoodReport(leftId).Forget();
  Log::Info("QuitNeighborhoodCommand Setting neighborhood id to 0");
  co_await UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
    state->SetNeighborhoodId(0);
  }).Execute();
}

Task<> RequestUserNeighborhoodCommand::Execute(this RequestUserNeighborhoodCommand self) {
  if (ProfileServiceUtility::GetModel<IStateModel>()->NeighborhoodId() == 0) co_return;
  const auto clans = Session::Service::Get<INeighborhoodService>();
  bool isMember = false;
  try {
    isMember = co_await RequestStateNeighborhood(clans, self.Quiet);
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    Log::Error("RequestUserNeighborhoodCommand requesting neighborhood exception: " +
               MessageOf(std::current_exception()));
    // The stored id stays as it is: an outage does not show that the player has left the clan, so
    // a later run can ask again.
    co_return;
  }
  const Ref<NeighborhoodModel> model = clans->GetNeighborhoodModel();
  // Both the answer and the record must agree. A yes with a missing or invalid record falls
  // through to the reset, just like a plain no.
  if (isMember && model && model->IsValid()) co_return;
  Log::Info("RequestUserNeighborhoodCommand Resetting neighborhood id to 0");
  co_await UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
    state->SetNeighborhoodId(0);
  }).Execute();
}

SearchNeighborhoodCommand::SearchNeighborhoodCommand(std::string searchText,
                                                     Ref<std::vector<Ref<NeighborhoodModel>>> foundClans,
                                                     std::vector<std::string> excludeIds)
    : SearchText(std::move(searchText)), FoundClans(std::move(foundClans)), ExcludeIds(std::move(excludeIds)) {
  // Tests the member, as the parameter has been moved from. The list is shared with the caller and
  // emptied before the search starts, so a search that fails leaves it empty.
  if (FoundClans) FoundClans->clear();
}

Task<> SearchNeighborhoodCommand::Execute(this SearchNeighborhoodCommand self) {
  const auto found =
      co_await Session::Service::Get<INeighborhoodService>()->SearchNeighborhood(self.SearchText, self.ExcludeIds);
  // Appends without clearing: running the same command twice would put the second result after the
  // first.
  for (const Ref<NeighborhoodModel>& clan : found) self.FoundClans->push_back(clan);
}

}  // namespace Tidewell::Neighborhood
