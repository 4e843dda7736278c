#include "game/commerce/bank/configs/bank_items_config.h"

#include "engine/animation/skeleton/skeleton_data.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

const std::string& IBaseBankItemsInfo::DefaultPriceCurrencyUid() const {
  static const std::string diamond = "diamond";
  return diamond;
}

Ref<IBankItem> BankCurrencyItemsInfo::TryGetItem(const std::string& productUid) const {
  for (const auto& item : _bankItems)
    if (item->Uid() == productUid) return item;
  for (const auto& bundle : _bankBundles)
    if (bundle->Uid() == productUid) return bundle;
  return nullptr;
}

REGISTER_STORED(BankItem);
REGISTER_STORED(BaseBankItemsInfo);
REGISTER_STORED(BankBundle);
REGISTER_STORED(BankCurrencyItemsInfo);
REGISTER_STORED(BankConsumableItemsInfo);
REGISTER_STORED(BankItemsConfig);
REGISTER_STORED(BankBalanceConfig);

}  // namespace Tidewell
