/*
 * Checks the data of the consumable banks and registers their types for storage. Each Validate
 * gathers all its problems, named by field, instead of stopping at the first; an empty list means
 * the data passed.
 */
#include "game/commerce/bank/configs/bank_consumable_offers_config.h"

#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::vector<std::string> BankConsumableOffer::Validate() const {
  std::vector<std::string> problems;
  if (_count <= 0) problems.push_back("_count: a pack brings at least 1");
  // Checked on every offer, so one not meant as a special still needs a count of 1 or more.
  if (_specialOfferCount <= 0) problems.push_back("_specialOfferCount: a special offer brings at least 1");
  if (_price <= 0) problems.push_back("_price: a pack costs at least 1 diamond");
  if (!_offerImage) problems.push_back("_offerImage: a pack needs its picture");
  return problems;
}

std::vector<std::string> ConsumableTradingInfo::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_headerLocalizationKey)) problems.push_back("_headerLocalizationKey: a bank needs its header");
  if (!_consumableConfig) problems.push_back("_consumableConfig: a bank needs what it sells");
  if (!_bankViewReference.IsSet()) problems.push_back("_bankViewReference: a bank needs its view");
  return problems;
}

// The checked form goes to the two types that define Validate above.
REGISTER_CHECKED_STORED(BankConsumableOffer);
REGISTER_CHECKED_STORED(ConsumableTradingInfo);
REGISTER_STORED(BankConsumableOffersConfig);

}  // namespace Tidewell
