/*
 * Prepares a running game and its local server for tests, then reads the outcome back. A whole
 * player state is planted on the server before launch, while consumable counts and the clan join
 * time are changed in the running game. Helpers that change something mostly let game time pass
 * before they return, so that its effects can settle.
 */
#include "tests/support/profile_test.h"

#include "engine/mobile/purchase_store.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/network_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/ui/bubbles/speed_up/speed_up_bubble.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tools/journey/player.h"

namespace Tidewell {

// Takes the first match in the server's order: a clan of 29 members still has room, one of 30 does
// not. With no match it throws, so callers need not check the id.
int64_t ProfileTest::OpenBotClan() {
  LocalServer& server = Server().Server();
  for (const int64_t id : server.Clans().LiveClans()) {
    const auto record = server.Clans().Find(id);
    if (record->IsBots && record->Settings.Access == "open" && record->Settings.MinLevel <= 15 &&
        server.Clans().Members(id).size() < 30)
      return id;
  }
  throw Error("no bot clan is open");
}

int64_t ProfileTest::JoinBotClanBeforeTheRace() {
  const int64_t clan = OpenBotClan();
  // Set before the join, so the pace already holds when the player arrives.
  Server().Server().SetRegattaPace(clan, 0);
  if (Await(Neighborhood::JoinNeighborhoodCommand{.NeighborhoodId = clan}.Execute()) != NeighborhoodJoinStatus::Success)
    throw Error("the bot clan did not take the player");
  const auto start = Session::Provider::Get<IRegattaProvider>()->FindCurrentRegattaInfo()->StartDate();
  // 86,400 seconds are one day: a regatta starting at second 1,000,000 gives a join time of
  // 913,600.
  ProfileServiceUtility::GetModel<IStateModel>()->SetNeighborhoodJoinTime(
      static_cast<int64_t>(start.UnixSeconds() - 86'400));
  RunFor(5s);
  return clan;
}

void ProfileTest::StartWithState(std::string_view state) {
  BeginGame();
  // Must stand between the game's beginning and its launch, so that the launch finds this state.
  Server().SetPlayerState(Json::Parse(state));
  RunUntilLaunched();
}

Json ProfileTest::SavedState() {
  const auto network = Session::Service::Get<INetworkService>();
  network->FlushNetworkData();
  // The flush does not wait for its writes, so the server's copy is read only once none is
  // pending.
  RunUntil([&] { return !network->HasPendingWrites(); });
  return Server().PlayerState();
}

int ProfileTest::Count(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }

void ProfileTest::SetCount(const std::string& uid, int count) {
  const auto config = Await(LoadConsumableConfigCommand<ConsumableConfig>(uid).Execute());
  Await(SetConsumablesCommand{.Consumables = {{config, count}}, .SourceActionName = "test"}.Execute());
  Step(2);
}

int ProfileTest::BuyFirstDiamondPack() {
  int spent = 0;
  // Subscribed before the purchase, so that spending set off by the pack is counted: messages of 5
  // and 3 diamonds give 8.
  const Subscription counting =
      Message::Other::SpentConsumables::Subscribe([&](const Message::Other::SpentConsumables& message) {
        for (const auto& each : message.Consumables)
          if (each.Config && each.Config->Uid() == "diamond") spent += each.Count;
      });
  // The store's answer has to be scripted before the tap that asks for it.
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Tap("OfferBankPopupModel/Scroll/Viewport/Offers/Items/ItemOffer/Buy");
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(2s);
  return spent;
}

void ProfileTest::ExpectASecondSpeedUpIgnored() {
  const auto bubble = Scene::FindFirst<SpeedUpBubble>();
  ASSERT_TRUE(bubble);
  const auto speedUp = bubble->Model();
  const int price = speedUp->SpeedUpCost();
  // Neither press is awaited here, as the diamonds they need arrive only with the purchase below.
  // With a price of 12, a second charge would bring the sum to 24.
  const Task<> first = speedUp->SpeedUpAction();
  const Task<> second = speedUp->SpeedUpAction();
  Player::Reach("OfferBankPopupModel");
  EXPECT_EQ(BuyFirstDiamondPack(), price);
  EXPECT_TRUE(first.IsDone() && second.IsDone());
}

}  // namespace Tidewell
