#pragma once

#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class IBankConsumableItemsInfo;
class IBankCurrencyItemsInfo;
class IBankItemsConfig;
class IBattlePass;
class IBattlePassBankItem;

// What the banks sell now, and which of their bundles the player has not seen.
class IBankProvider : public LogicProviderInterface<IBankProvider> {
public:
  virtual bool ShowItemsExpanded() const = 0;
  // Null, and logged, for a uid that no bank sells.
  virtual Ref<IBankCurrencyItemsInfo> GetCurrencyItemsInfo(const std::string& commodityUid) const = 0;
  virtual Ref<IBankConsumableItemsInfo> GetConsumableItemsInfo(const std::string& commodityUid) const = 0;
  virtual std::vector<Ref<IBattlePassBankItem>> GetBattlePassItems() const = 0;
  // How many more of the commodity each pack holds at the player's level.
  virtual float GetCommodityModifier(const std::string& commodityUid) const = 0;
  // A bank offer's own packs, in force until the provider starts again.
  virtual void UpdateItemsConfig(Ref<IBankItemsConfig> config) = 0;
};

// The battle pass's offer in the currency bank.
class IBattlePassBankItem : public virtual Object {
public:
  virtual const Ref<IBattlePass>& GetBattlePass() const = 0;
  // Read from the season at each call.
  virtual std::string RealProductId() const = 0;
};

struct BankCommodityModifierHelper {
  // Diamonds are cut to whole ones; anything else rises to a round figure: hundreds, and thousands from 20,000.
  static int GetModifiedQuantityWithRounding(int quantity, float coefficient, const std::string& commodityUid);
};

}  // namespace Tidewell
