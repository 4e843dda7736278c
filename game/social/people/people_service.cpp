#include <unordered_map>

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/json/json.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/network/players/player_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_extensions.h"
#include "game/social/people/done_player.h"
#include "game/social/people/player_extensions.h"
#include "game/social/people/players.h"

namespace Tidewell {
namespace {

const std::vector<std::string> Keys{"consumables.level", "neighborhoodID", "playerInfo",   "firstName",
                                    "neighborHelps",     "redirectedFrom", "redirectedTo", "realSpent"};

// The redirect entry that the read proxy answers for a player who has moved: its first entry names the new id. A
// record that merely holds the key, empty, or a name that contains the word, is no redirect.
std::optional<std::string> RedirectOf(const Json& reply) {
  if (!reply.IsArray() || reply.Size() == 0) return std::nullopt;
  const Json& first = reply.Items().front();
  const Json* const target = first.IsObject() ? first.Find("redirectedTo") : nullptr;
  if (!target || !target->IsString() || target->String().empty()) return std::nullopt;
  return target->String();
}

DonePlayer FirstRecord(const Json& reply) {
  const std::vector<DonePlayer> players = DonePlayer::ListFromJson(reply);
  if (players.empty()) throw NotFoundError("user not found");
  return players.front();
}

// The read proxy answers at most this many players in one request.
constexpr size_t MaxPlayersPerRequest = 500;

std::vector<std::vector<std::string>> Batches(const std::vector<std::string>& ids) {
  std::vector<std::vector<std::string>> batches;
  for (size_t start = 0; start < ids.size(); start += MaxPlayersPerRequest)
    batches.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(start),
                         ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), start + MaxPlayersPerRequest)));
  return batches;
}

// Records waiting for the account they have moved to, by that account's id, in the order of the reply.
using Redirects = std::vector<std::pair<std::string, Ref<AsyncPlayer>>>;

// Of two ids moved to one account, the later takes the entry.
void SetRedirect(Redirects& redirects, const std::string& target, Ref<AsyncPlayer> player) {
  const auto found = std::ranges::find(redirects, target, &Redirects::value_type::first);
  if (found != redirects.end())
    found->second = std::move(player);
  else
    redirects.emplace_back(target, std::move(player));
}

}  // namespace

// The records of other players, cached by the id they were asked for.
class PeopleService final : public BaseService, public IPeopleService {
public:
  Ref<IPlayer> GetPlayer(std::string playerId) override {
    if (const auto cached = _players.find(playerId); cached != _players.end() && cached->second->Loaded()) {
      const auto async = As<AsyncPlayer>(cached->second);
      if (!async || async->IsActual()) return cached->second;
      _players.erase(cached);
    }
    Ref<IPlayer> player = AddPlayer(playerId);
    _players[playerId] = player;
    return player;
  }

  Task<Ref<IPlayer>> GetPlayerAsync(std::string playerId) override {
    const Ref<IPlayer> player = GetPlayer(playerId);
    if (player->Loaded()) co_return player;

    const TaskSource<Ref<IPlayer>> loaded;
    loaded.CancelWith(Session::Token());
    loaded.Keep(player->OnLoaded().Subscribe([loaded, player] {
      try {
        loaded.Complete(player);
      } catch (const std::exception& error) {
        Log::Error(std::string("[PeopleService] Exception is occured.\nMessage: ") + error.what() + "\nStackTrace: ");
      }
    }));
    co_return co_await loaded.GetTask();
  }

  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> playerIds, Channel channel) override {
    std::erase_if(_loads, [](const Load& load) { return load.By.IsDone(); });
    std::vector<std::string> missing;
    for (const std::string& id : playerIds)
      if (!_players.contains(id) && std::ranges::find(missing, id) == missing.end()) missing.push_back(id);

    if (!missing.empty()) {
      // The moved accounts of this batch wait for its second pass, and for nothing once it has ended, however it ends.
      const TaskSource<> passes;
      const ScopeGuard passed([passes] { passes.Complete(); });
      Redirects redirected;
      for (const auto& batch : Batches(missing))
        ParsePlayers(co_await ReadPlayersCommand(Keys, batch, channel).Execute(), redirected, passes.GetTask());
      if (!redirected.empty()) {
        std::vector<std::string> targets;
        for (const auto& [target, _] : redirected) targets.push_back(target);
        for (const auto& batch : Batches(targets))
          ParseRedirectedPlayers(co_await ReadPlayersCommand(Keys, batch, channel).Execute(), redirected);
      }
    }

    std::vector<Ref<IPlayer>> players;
    players.reserve(playerIds.size());
    for (const std::string& id : playerIds)
      if (const auto found = _players.find(id); found != _players.end()) players.push_back(found->second);
    // A record that a request under way is still to fill holds nothing yet: the batch waits for that request, so that
    // a gift draw or a list made meanwhile does not take that player for one of level 0 without a name. A record that
    // no request will fill is answered as it stands.
    for (const Ref<IPlayer>& player : players)
      if (const auto load = std::ranges::find(_loads, player, &Load::Player); load != _loads.end())
        co_await Task<>(load->By);
    co_return PlayerExtensions::FilterRedirects(std::move(players));
  }

private:
  Task<> OnRun() override {
    _players.clear();
    _profileService = Session::Service::Get<IProfileService>();
    const auto bot = New<PelbrinBotPlayer>();
    co_await bot->Initialize();
    _players[bot->Id()] = bot;
  }

  void OnRelease() override {
    for (const auto& [_, player] : _players) player->Dispose();
    _players.clear();
    _loads.clear();
  }

  std::string CurrentId() const { return _profileService->GetModel<IStateModel>()->CurrentId(); }

  Ref<IPlayer> AddPlayer(const std::string& id) {
    if (id == CurrentId()) {
      const auto self = New<SelfPlayer>();
      self->Initialize().Forget();
      return self;
    }
    const Ref<AsyncPlayer> player =
        FacebookExtensions::IsFacebookId(id) ? Ref<AsyncPlayer>(New<FacebookPlayer>(id)) : New<AsyncPlayer>(id);
    player->Initialize().Forget();
    const Task<> request = RequestPlayer(id, player);
    request.Forget();
    std::erase_if(_loads, [](const Load& load) { return load.By.IsDone(); });
    if (!request.IsDone()) _loads.push_back({player, request});
    return player;
  }

  // One lookup, and one more when the player has moved. Whatever fails leaves the record loaded at level 0.
  static Task<> RequestPlayer(std::string id, Ref<AsyncPlayer> player) {
    const CancellationToken session = Session::Token();
    try {
      const std::string reply = co_await LookUp(id).WithToken(session);
      const Json parsed = Json::Parse(reply);
      if (const auto target = RedirectOf(parsed)) {
        DonePlayer record = FirstRecord(Json::Parse(co_await LookUp(*target).WithToken(session)));
        record.SetRedirectId(id);
        player->OnPlayerLoaded(record);
      } else {
        player->OnPlayerLoaded(FirstRecord(parsed));
      }
    } catch (const CancelledError&) {
      co_return;
    } catch (const std::exception& error) {
      player->OnPlayerLoadingFailed(error.what());
    }
  }

  static Task<std::string> LookUp(std::string id) {
    return Server::GetPlayerCommand(Keys, std::move(id), Channel::DirectMediumErrors).Execute();
  }

  // Stores a record for each player of the reply. One that cannot be read (a value of a wrong kind, which that
  // player's own client may have stored) is left out, as an id that the server does not know.
  void ParsePlayers(const std::string& reply, Redirects& redirected, const Task<>& passes) {
    const Json parsed = Json::Parse(reply);
    if (!parsed.IsArray()) throw FormatError("The players' reply is no array");
    const std::string currentId = CurrentId();
    for (const Json& each : parsed.Items()) {
      std::optional<DonePlayer> record;
      try {
        record = DonePlayer::FromJson(each);
      } catch (const FormatError& error) {
        Log::Warning(std::string("[PeopleService] A player's record is left out: ") + error.what());
        continue;
      }
      const std::string& id = record->Id();
      if (id.empty()) continue;
      if (id == currentId) {
        const auto self = New<SelfPlayer>();
        self->Initialize().Forget();
        _players[id] = self;
        continue;
      }
      const bool isFacebook = FacebookExtensions::IsFacebookId(id);
      const Ref<AsyncPlayer> player = isFacebook ? Ref<AsyncPlayer>(New<FacebookPlayer>(id)) : New<AsyncPlayer>(id);
      _players[id] = player;
      player->Initialize().Forget();
      if (!record->RedirectedTo().empty()) {
        SetRedirect(redirected, record->RedirectedTo(), player);
        _loads.push_back({player, passes});
        continue;
      }
      if (isFacebook && !record->RedirectedFrom().empty())
        if (const auto old = _players.find(record->RedirectedFrom()); old != _players.end()) {
          const auto oldPlayer = As<Player>(old->second);
          if (!oldPlayer) throw FormatError("The record of " + record->RedirectedFrom() + " is no player's");
          oldPlayer->SetRedirectingId(id);
        }
      player->OnPlayerLoaded(*record);
    }
  }

  void ParseRedirectedPlayers(const std::string& reply, const Redirects& redirected) {
    for (DonePlayer& record : DonePlayer::ListFromJson(Json::Parse(reply))) {
      const auto holder = std::ranges::find(redirected, record.Id(), &Redirects::value_type::first);
      if (holder == redirected.end()) throw NotFoundError("No player was redirected to " + record.Id());
      record.SetRedirectId(holder->second->Id());
      holder->second->OnPlayerLoaded(record);
    }
  }

  // A record that a request is still to fill, and what ends when that request has.
  struct Load {
    Ref<IPlayer> Player;
    Task<> By;
  };

  Ref<IProfileService> _profileService;
  std::unordered_map<std::string, Ref<IPlayer>> _players;
  std::vector<Load> _loads;

  STORED(PeopleService, BaseService);
};

REGISTER_STORED(PeopleService);

}  // namespace Tidewell
