#include <sys/wait.h>
#include <unistd.h>

#include "app/local_server_transport.h"
#include "base/text/format.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/clans/neighborhood_commands.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tests/support/killed_copy.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// Level 15, in reach of the bot clans.
constexpr char FARM[] = R"({"firstName": "Ada", "locations": {"town": {"state": "started"}},
  "persistentData": {"welcome_heard": "yes"},
  "consumables": {"level": 15, "coin": 2000, "diamond": 50, "energy": 200, "corn": 60}})";
constexpr int CORN = 60;

// A moment at which the game is killed during a gift to a bot's help request, under what the servers do meanwhile.
struct Moment {
  const char* Name;
  int Frames;  // played from the tap on the gift
  std::vector<ServerFault> Faults;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.Name << " at frame " << moment.Frames; }

// A member gives a piece to a bot's request, and the game is killed at some moment of the gift. Whatever the moment,
// the next start leaves the giver without the piece exactly when the chat server counted the gift, and then paid for
// it once, with no gift left held; and a start after that changes nothing.
class ChatGiftKillTest : public ProfileTest, public testing::WithParamInterface<Moment> {
protected:
  static std::string Self() { return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(); }

  // The bot's request, as the chat holds it once it has read it.
  Ref<ConsumableRequestMessage> LoadTheRequest() {
    const Ref<IChatService> chat = Session::Service::Get<IChatService>();
    Await(chat->RequestNewMessages());
    for (const Ref<ChatMessage>& message : chat->Messages())
      if (const auto request = As<ConsumableRequestMessage>(message); request && request->ServerId == _request)
        return request;
    throw Error("the chat holds no request of the bot");
  }

  // The times the chat server lists the player among the request's helpers.
  int Counted() {
    for (const Json& item : Server().Server().Chat().Items(_clan))
      if (item.Get<int64_t>("_id") == _request)
        return static_cast<int>(std::ranges::count(item["helpers"].Items(), Json(_self)));
    throw Error("the request is gone");
  }

  void ExpectSettledOnce(const Json& state, int counted, int price, int experience) {
    const Json& goods = state["consumables"];
    EXPECT_EQ(goods.Get<int>("corn"), CORN - counted) << "the piece is the player's otherwise than the server counted";
    EXPECT_EQ(goods.Get<int>("coin"), _coins + counted * price) << "paid otherwise than once for a gift made";
    EXPECT_EQ(goods.Get<int>("xp"), _experience + counted * experience);
    EXPECT_EQ(state.Get<int>("neighborHelps", 0), counted);
    EXPECT_TRUE(state["chatGifts"].IsNull() || state["chatGifts"].Size() == 0)
        << "a gift is left held: " << state["chatGifts"].ToText();
  }

  int64_t _clan = 0;
  int64_t _request = 0;
  std::string _self;
  int _coins = 0;
  int _experience = 0;
};

TEST_P(ChatGiftKillTest, TheGiverLosesThePieceExactlyWhenTheServerCountedTheGiftAndIsPaidOnce) {
  StartWithState(FARM);
  _clan = OpenBotClan();
  ASSERT_EQ(Await(Neighborhood::JoinNeighborhoodCommand{.NeighborhoodId = _clan}.Execute()),
            NeighborhoodJoinStatus::Success);
  Server().Server().SetBotsPaused(true);
  const auto members = Server().Server().Clans().Members(_clan);
  const auto bot = std::ranges::find_if(members, [](const ClanMember& member) { return member.IsBot; });
  ASSERT_NE(bot, members.end());
  _request = Server()
                 .Server()
                 .Chat()
                 .AddItem(_clan, bot->Player,
                          Json::Object({{"type", "request"},
                                        {"neighborhoodID", _clan},
                                        {"consumable", "corn"},
                                        {"amount", 3},
                                        {"requestEndTime", ITimeService::Now().UnixSeconds() + 3600},
                                        {"helpers", Json::Array()}}),
                          ITimeService::Now())
                 .Get<int64_t>("_id");
  _self = Self();
  const auto corn = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute());
  const int price = corn->SellPrice();
  const int experience = corn->OrderExperience();
  const Json before = SavedState();
  _coins = before["consumables"].Get<int>("coin");
  _experience = before["consumables"].Get<int>("xp");
  StopGame();
  RestartEngine();  // No thread and no open database may be copied into the copy.

  const Moment& moment = GetParam();
  ASSERT_TRUE(PlayInACopyAndKillIt([&] {
    StartGame();
    Server().Server().SetBotsPaused(true);
    const Ref<ConsumableRequestMessage> request = LoadTheRequest();
    for (const ServerFault& fault : moment.Faults) Server().Fail(fault);
    GiveConsumablesCommand(request).Execute().Forget();
    for (int frame = 0; frame < moment.Frames; ++frame) Step();
  }));

  RestartEngine();
  StartGame();
  Server().Server().SetBotsPaused(true);
  RunFor(20s);  // the chat's background pass settles a held gift
  const int counted = Counted();
  EXPECT_LE(counted, 1);
  ExpectSettledOnce(SavedState(), counted, price, experience);

  RestartGame();
  Server().Server().SetBotsPaused(true);
  RunFor(20s);
  ExpectSettledOnce(SavedState(), counted, price, experience);
}

using enum ServerFault::Kind;

// The gift's steps on the virtual clock: the spend and the hold go out in the frame after the tap and are answered at
// once, the gift follows, and its payment goes out with the next batch, four seconds later.
INSTANTIATE_TEST_SUITE_P(
    AtEachStep, ChatGiftKillTest,
    testing::Values(
        Moment{"at once", 0, {}}, Moment{"sound", 1, {}}, Moment{"sound", 2, {}}, Moment{"sound", 3, {}},
        Moment{"sound", 5, {}}, Moment{"sound", 10, {}}, Moment{"sound", 60, {}}, Moment{"sound", 230, {}},
        Moment{"sound", 245, {}}, Moment{"sound", 260, {}}, Moment{"sound", 400, {}},
        // The state's server is slow: the gift waits for the spend to be there.
        Moment{"state slow", 30, {{.What = Delay, .Path = "/adapters/pack", .Duration = 2s}}},
        Moment{"state slow", 90, {{.What = Delay, .Path = "/adapters/pack", .Duration = 2s}}},
        Moment{"state slow", 150, {{.What = Delay, .Path = "/adapters/pack", .Duration = 2s}}},
        // The chat's server is slow: the game ends before the gift reaches it, or before the answer comes back.
        Moment{"chat slow", 30, {{.What = Delay, .Path = "/chat/help", .Duration = 2s}}},
        Moment{"chat slow", 150, {{.What = Delay, .Path = "/chat/help", .Duration = 2s}}},
        // The gift's answer is lost and the requests cannot be read: the gift is held when the game ends.
        Moment{"taken, answer lost",
               400,
               {{.What = CutOff, .Path = "/chat/help", .Count = ServerFault::Always},
                {.What = Status500, .Path = "/chat/get-requests", .Count = ServerFault::Always}}},
        Moment{"never heard of",
               400,
               {{.What = DropRequest, .Path = "/chat/help", .Count = ServerFault::Always},
                {.What = Status500, .Path = "/chat/get-requests", .Count = ServerFault::Always}}}));

}  // namespace
}  // namespace Tidewell
