#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/mine/mine_configs.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

// What the rock of the old mine pays, in coins, against what digging it costs with bought pickaxes.
class MineBalanceTest : public GameTest {
protected:
  struct Pay {
    double Coins = 0;
    double Tools = 0;  // Pickaxe blows found.
  };

  // Goods at what the market pays, the mine's tools and diamonds at the bank's price of a diamond in coins.
  Pay ValueOf(const Ref<AttachmentContainer>& container) {
    Pay pay;
    if (!container) return pay;
    for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>()) {
      const auto config = attachment->GetItemConsumableConfig();
      const double count = attachment->Count();
      const std::string& uid = config->Uid();
      if (uid == "coin")
        pay.Coins += count;
      else if (uid == "diamond")
        pay.Coins += count * CoinsPerDiamond;
      else if (uid.starts_with("mine_")) {
        pay.Coins += ConsumableUtility::GetDiamondPriceWithInflation(*config, 1) * count * CoinsPerDiamond;
        pay.Tools += count * static_cast<double>(Config(uid)->Positions().size());
      } else {
        pay.Coins += count * config->SellPrice();
      }
    }
    return pay;
  }

  Ref<MineToolConfig> Config(const std::string& toolUid) {
    const std::string address = toolUid == "mine_pickaxe"    ? "Mine/tool_pickaxe"
                                : toolUid == "mine_dynamite" ? "Mine/tool_dynamite"
                                                             : "Mine/tool_dynamite_big";
    return Await(LoadConfigCommand<MineToolConfig>(address).Execute());
  }

  double PriceOf(const ConsumableInfo& cost) {
    if (cost.Count < 1 || !cost.ItemConsumableConfig) return 0;
    return ConsumableUtility::GetDiamondPriceWithInflation(*cost.ItemConsumableConfig, cost.Count) * CoinsPerDiamond;
  }

  double CoinsPerDiamond = 0;
};

// In every band a cell pays at least the pickaxe blows its rock takes, so that digging with bought tools never loses;
// and one blow in twenty or better finds a tool, so that a player who buys nothing digs on for a while after a gift.
TEST_F(MineBalanceTest, ACellPaysForThePickaxeBlowsItTakesAndTheRockHandsBackTools) {
  StartGame();
  const auto coin = Await(LoadConfigCommand<ItemConsumableConfig>("Consumables/coin").Execute());
  CoinsPerDiamond = 1000.0 / coin->GetDiamondPrice(1000);
  const auto pickaxe = Await(LoadConfigCommand<ItemConsumableConfig>("Consumables/mine_pickaxe").Execute());
  const double blowPrice = ConsumableUtility::GetDiamondPriceWithInflation(*pickaxe, 1) * CoinsPerDiamond;
  const auto mine = Await(LoadConfigCommand<IMineConfig>("Features/IMineConfig").Execute());
  int bands = 0;
  for (const auto& base : mine->MineDepthConfigs()) {
    const auto band = As<RandomMineDepthConfig>(base);
    if (!band) continue;
    ++bands;
    double total = 0;
    for (const auto& [tile, rate] : band->GetMineTileConfigs()) total += rate;
    double pay = 0;
    double cost = 0;
    double tools = 0;
    for (const auto& [tile, rate] : band->GetMineTileConfigs()) {
      if (tile->Hp() < 0) continue;
      const double share = rate / total;
      Pay cell = ValueOf(tile->AttachmentContainer());
      const auto items = band->GetMineItemConfigs(tile);
      double itemsTotal = 0;
      for (const auto& [item, itemRate] : items) itemsTotal += itemRate;
      for (const auto& [item, itemRate] : items) {
        if (!item) continue;
        const Pay found = ValueOf(item->AttachmentContainer());
        const auto chest = As<MineContainerConfig>(item);
        const double opening = chest ? PriceOf(chest->Cost()) : 0;
        cell.Coins += itemRate / itemsTotal * (found.Coins - opening);
        cell.Tools += itemRate / itemsTotal * found.Tools;
      }
      pay += share * cell.Coins;
      tools += share * cell.Tools;
      cost += share * std::max(tile->Hp(), 1) * blowPrice;
    }
    EXPECT_GE(pay, cost) << "the band at depth " << band->Depth() << " pays less than its pickaxe blows";
    EXPECT_GE(tools / (cost / blowPrice), 0.05) << "the band at depth " << band->Depth() << " finds too few tools";
  }
  EXPECT_GE(bands, 4);
}

}  // namespace
}  // namespace Tidewell
