#include <benchmark/benchmark.h>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/tasks/task_utility.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/panel/user_slot.h"
#include "game/ui/widgets/lists/list_target.h"
#include "tests/game/social/stand_in_player.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// The account's friends and their records, as many as the benchmark asks for.
class BenchAccount final : public BaseService, public IFacebookService {
public:
  bool IsUserLoggedIn() const override { return LoggedIn; }
  std::string UserId() const override { return LoggedIn ? "100" : ""; }
  Task<std::string> LoadUserName(std::string) override { co_return ""; }
  Task<Ref<Sprite>> LoadAvatar(std::string) override { co_return nullptr; }
  Task<std::vector<std::string>> LoadFriends(CancellationToken) override { co_return Friends; }
  Task<bool> Login() override { co_return LoggedIn; }
  Task<> InviteFriends() override { co_return; }
  void Logout() override {}
  void ClearCachedToken() override {}

  // Static because the game creates the service itself from the pack, which leaves the benchmark
  // no instance to set. The values outlast a run and have to be set again at the start of the
  // next.
  static inline bool LoggedIn = false;
  static inline std::vector<std::string> Friends;

private:
  Task<> OnRun() override { return {}; }
  STORED(BenchAccount, BaseService);
};
REGISTER_STORED(BenchAccount);

class BenchPeople final : public BaseService, public IPeopleService {
public:
  Ref<IPlayer> GetPlayer(std::string id) override {
    // The lookup makes an empty entry for a new id, which is filled through the reference; from
    // then on the same id gives the same record.
    auto& record = _cache[id];
    if (!record) record = New<StandInPlayer>(id, "Friend " + id, 7);
    return record;
  }
  Task<Ref<IPlayer>> GetPlayerAsync(std::string id) override { co_return GetPlayer(std::move(id)); }
  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> ids, Channel) override {
    std::vector<Ref<IPlayer>> players;
    // Records come back in the order of the ids, and an id given twice gives the same record
    // twice.
    for (std::string& id : ids) players.push_back(GetPlayer(std::move(id)));
    co_return players;
  }

private:
  Task<> OnRun() override { return {}; }
  std::unordered_map<std::string, Ref<IPlayer>> _cache;
  STORED(BenchPeople, BaseService);
};
REGISTER_STORED(BenchPeople);

namespace {

// The starter pack, with the account and the people above in place of the game's account service.
const std::string& PackWithFriends() {
  static const TemporaryFolder folder;
  static bool isWritten = false;
  // The exchange hands back the old value as it sets the flag, so only the first call writes the
  // pack; the runs with 100 and with 1000 friends share it.
  if (!std::exchange(isWritten, true)) {
    ContentFiles content = ReadContentFolder(ContentFolder());
    std::string& launch = content.at("core/Process/Launch.json");
    const auto replace = [&launch](const std::string& from, const std::string& to) {
      // The text has to be there to the letter, spaces included: when it is not, find gives npos
      // and replace throws std::out_of_range, rather than the pack quietly keeping the game's own
      // service.
      launch.replace(launch.find(from), from.size(), to);
    };
    replace(R"({ "_service": { "$type": "FacebookService" } })", R"({ "_service": { "$type": "BenchAccount" } })");
    replace(R"({ "_service": { "$type": "PeopleService" } })", R"({ "_service": { "$type": "BenchPeople" } })");
    WritePack(MakePack(std::move(content)), folder.Path());
  }
  return folder.Path();
}

Ref<ListTarget> FriendsList() {
  const auto items = Scene::Find("TownScreen/People/Bar/Content/FriendsTab/List/Viewport/Items");
  return items ? items->GetComponent<ListTarget>() : nullptr;
}

// Every slot of the list has been made and shows its record.
bool AllSlotsShown(size_t count) {
  const auto list = FriendsList();
  if (!list || list->Elements().size() != count) return false;
  for (const auto& element : list->Elements())
    if (!element || !element->IsVisible()) return false;
  return true;
}

// Showing the friends tab of a player with that many friends, whose records are cached, until every slot shows its
// record and sticker.
void FriendsTab(benchmark::State& state) {
  const auto friends = static_cast<size_t>(state.range(0));
  const std::string& pack = PackWithFriends();
  const TemporaryFolder dataFolder;
  HeadlessHost host{BenchHost(dataFolder.Path())};
  GameApplication game({.ContentFolder = pack});
  AdSdk::SetHasUserConsent(true);
  BenchAccount::LoggedIn = false;  // The device's farm is chosen at the start.
  // Runs follow one another in one process, so the ids of the last one have to go. 100 friends
  // then get the ids 1000 to 1099.
  BenchAccount::Friends.clear();
  for (size_t index = 0; index < friends; ++index) BenchAccount::Friends.push_back(std::to_string(1000 + index));
  game.Server().SetPlayerState(Json::Parse(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 5},
      "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                            "fill_order"]},
      "persistentData": {"welcome_heard": "yes"}})"));
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
  // The login flips only after the launch, and the second of frames that follows gives the game
  // time to act on it before the list is looked for.
  BenchAccount::LoggedIn = true;
  host.RunFor(1s);
  if (!FriendsList()) throw Error("The friends tab is not there");

  for (auto _ : Measured(state)) {
    Message::FriendsGift::FriendsGiftUpdated::Publish();
    // The list holds one slot more than there are friends, so 100 friends wait for 101 slots.
    if (!host.RunUntil([&] { return AllSlotsShown(friends + 1); }, 60s)) throw Error("The slots do not show");
  }
  state.counters["slots"] = static_cast<double>(FriendsList()->Elements().size());
}

BENCHMARK(FriendsTab)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
