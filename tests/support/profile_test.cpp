#include "tests/support/profile_test.h"

#include "engine/mobile/purchase_store.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/network_service.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "tools/journey/player.h"

namespace Tidewell {

void ProfileTest::StartWithState(std::string_view state) {
  BeginGame();
  Server().SetPlayerState(Json::Parse(state));
  RunUntilLaunched();
}

Json ProfileTest::SavedState() {
  const auto network = Session::Service::Get<INetworkService>();
  network->FlushNetworkData();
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
  const Subscription counting =
      Message::Other::SpentConsumables::Subscribe([&](const Message::Other::SpentConsumables& message) {
        for (const auto& each : message.Consumables)
          if (each.Config && each.Config->Uid() == "diamond") spent += each.Count;
      });
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Tap("OfferBankPopupModel/Scroll/Viewport/Offers/Items/ItemOffer/Buy");
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(2s);
  return spent;
}

}  // namespace Tidewell
