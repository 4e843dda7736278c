/*
 * Checks the content of bank packs, bundles and banks, looks packs up by uid and registers the
 * stored types. Each Validate returns its problems as texts that begin with the field's name; an
 * empty list means that its rules hold. A check does not stop at the first problem, so one pass
 * reports them all.
 */
#include "game/commerce/bank/configs/bank_items_config.h"

#include "base/text/text.h"
#include "engine/animation/skeleton/skeleton_data.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

const std::string& IBaseBankItemsInfo::DefaultPriceCurrencyUid() const {
  // A function-local static, because the result is a reference and must outlive the call.
  static const std::string diamond = "diamond";
  return diamond;
}

Ref<IBankItem> BankCurrencyItemsInfo::TryGetItem(const std::string& productUid) const {
  for (const auto& item : _bankItems)
    if (item->Uid() == productUid) return item;
  // Reached only when no plain pack matches. Within either list the first entry with the uid wins,
  // so a later duplicate is never returned.
  for (const auto& bundle : _bankBundles)
    if (bundle->Uid() == productUid) return bundle;
  return nullptr;
}

std::vector<std::string> BankItem::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_uid)) problems.push_back("_uid: a pack needs its uid");
  if (_quantity <= 0) problems.push_back("_quantity: a pack brings at least 1");
  if (!_skeletonData) problems.push_back("_skeletonData: a pack needs its preview");
  return problems;
}

std::vector<std::string> BankBundle::Validate() const {
  // Starts from the pack's own problems, since this Validate hides the one in BankItem and would
  // otherwise skip its rules.
  std::vector<std::string> problems = BankItem::Validate();
  if (_bundleNameLocalizationKey.empty()) problems.push_back("_bundleNameLocalizationKey: a bundle needs its name");
  return problems;
}

std::vector<std::string> BaseBankItemsInfo::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_titleLocalizationKey)) problems.push_back("_titleLocalizationKey: a bank needs its title");
  if (IsBlank(_commodityUid)) problems.push_back("_commodityUid: a bank needs the uid of what it sells");
  return problems;
}

REGISTER_CHECKED_STORED(BankItem);
REGISTER_STORED(BaseBankItemsInfo);
REGISTER_CHECKED_STORED(BankBundle);
// The two concrete banks declare no Validate of their own; the name resolves to the one in
// BaseBankItemsInfo.
REGISTER_CHECKED_STORED(BankCurrencyItemsInfo);
REGISTER_CHECKED_STORED(BankConsumableItemsInfo);
REGISTER_STORED(BankItemsConfig);
REGISTER_STORED(BankBalanceConfig);

}  // namespace Tidewell
