/*
 * Draws at intervals which friends hold a gift, and stores their ids with the time of the next
 * draw. An attempt starts when the provider runs, when the Facebook service reports a connection
 * and when the timer completes. It checks the stored time first, so one that comes too early only
 * sets the timer again. The bracket for the number of friends gives how many owners to draw and
 * how long to wait. Ids and time are written in one update, and only then are listeners told and
 * the timer set.
 */
#include "game/social/people/gifts/friend_gift_provider.h"

#include <algorithm>

#include "base/async/cancellation.h"
#include "game/core/collections/random_picks.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/network/players/player_commands.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/asset_references.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/gifts/friends_gift_config.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {

std::vector<Ref<IPlayer>> GenerateGiftOwnersList(int gifts, const std::vector<Ref<IPlayer>>& players) {
  std::vector<Ref<IPlayer>> candidates;
  std::vector<float> weights;
  for (const Ref<IPlayer>& player : players)
    if (player && player->Level() > 0) {
      candidates.push_back(player);
      weights.push_back(static_cast<float>(player->Level()));
    }

  std::vector<Ref<IPlayer>> owners;
  // A negative number of gifts counts as 0, and 5 gifts among 3 candidates make 3 draws.
  const size_t count = std::min(static_cast<size_t>(std::max(gifts, 0)), candidates.size());
  for (size_t drawn = 0; drawn < count; ++drawn) {
    const size_t index = GetRandomIndex(candidates.size(), weights);
    if (index >= candidates.size()) break;
    owners.push_back(candidates[index]);
    // Both lists lose the same index, so that each weight stays with its player and no entry is
    // drawn twice.
    candidates.erase(candidates.begin() + static_cast<ptrdiff_t>(index));
    weights.erase(weights.begin() + static_cast<ptrdiff_t>(index));
  }
  std::ranges::sort(owners, {}, [](const Ref<IPlayer>& player) { return player->Level(); });
  return owners;
}

class FriendGiftProvider final : public BaseProvider, public IFriendGiftProvider {
  Task<> OnRun() override {
    _friendsNumberGiftConfig = co_await Load<FriendsNumberGiftConfig>(_friendsNumberGiftConfigReference);
    _facebookService = Session::Service::Get<IFacebookService>();
    _connected = _facebookService->ConnectedStateChanged.Subscribe(this, &FriendGiftProvider::OnFacebookConnected);
    TryGenerateFriendsGifts();
  }

  void OnRelease() override {
    _connected = {};
    StopTimer();
    // A draw under way holds the token from before this call, and its checks after the loads of
    // friends and players end it there.
    _drawing.CancelAndRenew();
    _facebookService = nullptr;
    _friendsNumberGiftConfig = nullptr;
  }

  void OnFacebookConnected(bool connected) {
    if (connected) TryGenerateFriendsGifts();
  }

  void TryGenerateFriendsGifts() { GenerateFriendsGifts().Forget(); }

  Task<> GenerateFriendsGifts() {
    // Taken before the first wait: a token asked for after a release would come from the renewed
    // source and would not be cancelled.
    const CancellationToken cancellation = _drawing.Token();
    const std::vector<std::string> friends = co_await LoadFacebookFriendsCommand(cancellation).Execute();
    cancellation.ThrowIfCancelled();

    const auto state = ProfileServiceUtility::GetModel<IFriendsStateModel>();
    if (!state) co_return;
    const DateTime now = ITimeService::Now();
    // The epoch stands for no stored draw, and a time that has passed leads on to a new one. With
    // the next draw due at 12:00, a call at 11:00 only sets the timer for 12:00.
    if (const DateTime next = state->UpdateTime(); next != DateTime::UnixEpoch() && next > now) {
      StartTimer(next);
      co_return;
    }

    const GiftsFriendsNumber bracket = FriendsGiftConfigExtensions::ConfigDependsFromFriends(
        *_friendsNumberGiftConfig, static_cast<int>(friends.size()));
    const std::vector<Ref<IPlayer>> players =
        friends.empty() ? std::vector<Ref<IPlayer>>{} : co_await GetPlayersCommand(friends).Execute();
    cancellation.ThrowIfCancelled();
    const std::vector<Ref<IPlayer>> owners = GenerateGiftOwnersList(bracket.Gifts, players);
    // Without an owner the stored ids and time stay as they are, and no timer is set here.
    if (owners.empty()) co_return;

    // The interval counts from the end of the loads, not from the check above: at 10:00 with 3600
    // seconds, the next draw is due at 11:00.
    const DateTime next = ITimeService::Now() + FromSeconds(bracket.UpdateInterval);
    std::vector<std::string> ids;
    for (const Ref<IPlayer>& owner : owners) ids.push_back(owner->Id());
    co_await UpdateModelCommand<IFriendsStateModel>([&](const Ref<IFriendsStateModel>& model) {
      model->SetUpdateTime(next);
      model->SetIds(ids);
    }).Execute();
    Message::FriendsGift::FriendsGiftUpdated::Publish();
    StartTimer(next);
  }

  // A timer still held is let go first, so that only one ever waits.
  void StartTimer(DateTime time) {
    StopTimer();
    _timer = Timer::Create(time, AutoStart::No);
    _timer->CompletedEvent.Subscribe(this, [this] { TryGenerateFriendsGifts(); }).Detach();
    _timer->Start();
  }

  void StopTimer() {
    // The field is emptied before the release, so a repeated call finds nothing to release.
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  Ref<IFriendsNumberGiftConfig> _friendsNumberGiftConfig;
  Ref<IFacebookService> _facebookService;
  Ref<Timer> _timer;
  AssetReference _friendsNumberGiftConfigReference;
  Subscription _connected;
  CancellationSource _drawing;

  STORED(FriendGiftProvider, BaseProvider, _friendsNumberGiftConfigReference);
};

REGISTER_STORED(FriendGiftProvider);

}  // namespace Tidewell
