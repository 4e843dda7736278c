/*
 * Works out what the player holds, lacks and would pay, by joining counts from the session's
 * IConsumablesModel with configs. The checks for enough, buyable and not buyable goods rest on one
 * list of lacks, made by comparing requirements with the stock. The held lists pass through one
 * filter that loads a config for each count, which makes them tasks. No counts are kept here, so
 * an answer describes the stock at the time it was read and can be out of date after a later
 * co_await.
 */
#include "game/economy/consumables/consumable_utility.h"

#include <algorithm>
#include <cmath>

#include "base/math/scalar.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/consumable_quantity_info.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumables_model_extensions.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {
namespace {

Ref<IConsumablesModel> HeldConsumables() { return ProfileServiceUtility::GetModel<IConsumablesModel>(); }

// Asks for the discounted price of a single unit. A price of 0 or less means that diamonds cannot
// buy the good.
bool IsBuyable(const ItemConsumableConfig& config) {
  return config.GetDiamondPrice(1, GetConsumablesPurchaseDiscount(config.Uid())) > 0;
}

// Both parameters are taken by value because the loop suspends at a load, when a caller's
// temporaries may be gone. The loads run one after another, so the kept counts stay in the order
// they came in, repeated uids included.
Task<ConsumableCounts> CountsWhere(ConsumableCounts counts, ConsumableUtility::ConfigTest predicate) {
  ConsumableCounts kept;
  for (const ConsumableCount& count : counts) {
    const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(count.Uid);
    // A uid without an item config is dropped here, before the predicate could be handed a null
    // config.
    if (config && predicate(*config)) kept.push_back(count);
  }
  co_return kept;
}

// The kind is captured by value since the test is run after this function has returned. A kind of
// nothing lets every config through; otherwise an overlap with the config's storage is enough.
ConsumableUtility::ConfigTest IsStoredIn(StorageKind kind) {
  return [kind](const ItemConsumableConfig& config) {
    return kind.IsNothing() || config.GetStorageKind().Intersect(kind);
  };
}

// Dresses an item of the map as a consumable: its own uid, a default kind, and the icon of its
// shop trait, or no icon when it has no such trait.
Task<Ref<IConsumableConfig>> ConfigOfLocationItem(std::string uid) {
  const auto [isFound, item] = co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(uid).Execute();
  // Null tells the callers that the uid names no location item, so that they can look elsewhere or
  // give up.
  if (!item) co_return nullptr;
  const auto product = item->TryGetTrait<IShopProductTrait>();
  co_return ConsumableUtility::CreateTemporaryConsumableConfig(item->Uid(), ItemConsumableKind(),
                                                               product ? product->Icon() : nullptr);
}

}  // namespace

int ConsumableUtility::GetConsumableCount(const std::string& consumableUid) {
  return ConsumablesModelExtensions::TryGetConsumableCount(*HeldConsumables(), consumableUid).value_or(0);
}

// A missing entry gives 0, the same as a stock that is used up, and the town is not asked.
int ConsumableUtility::TryGetConsumableCount(const std::string& consumableUid, const std::string& locationUid) {
  return HeldConsumables()->TryGetConsumableCount(locationUid, consumableUid).value_or(0);
}

bool ConsumableUtility::IsConsumablesEnough(const Requirements& requirements) {
  return GetMissingConsumables(requirements).empty();
}

// Holding more than is needed is no lack: 5 needed with 3 held gives 2, while 5 needed with 8 held
// gives -3, raised to 0. The entry must have a config, as its uid is the key to the stock.
int ConsumableUtility::GetLackingConsumableCount(const ConsumableInfo& requirement) {
  return std::max(0, requirement.Count - GetConsumableCount(requirement.ItemConsumableConfig->Uid()));
}

// The stock is read after the config has loaded, so the result reflects what is held then and not
// at the time of the call.
Task<int> ConsumableUtility::GetLackingConsumableCount(ConsumableQuantityInfo requirement) {
  const auto config = co_await requirement.TryLoadConsumableConfig<IConsumableConfig>();
  co_return std::max(0, requirement.Count() - GetConsumableCount(config->Uid()));
}

// Entries are compared one by one with the whole stock, and nothing is set aside between them, so
// a good belongs in one entry with its full count. A result carries both the lack and the full
// need: 5 needed with 3 held gives 2 and 5.
std::vector<MissingConsumable> ConsumableUtility::GetMissingConsumables(const Requirements& requirements) {
  std::vector<MissingConsumable> missing;
  for (const ConsumableInfo& requirement : requirements)
    if (const int lack = GetLackingConsumableCount(requirement); lack > 0)
      missing.push_back({requirement.ItemConsumableConfig, lack, requirement.Count});
  return missing;
}

Task<std::vector<MissingConsumable>> ConsumableUtility::GetMissingConsumables(std::string consumableUid, int required) {
  // A sufficient stock, an exact match included, ends here without loading a config. Otherwise the
  // lack is counted afresh after the load, so the list can still come out empty if the stock grew
  // meanwhile.
  if (GetConsumableCount(consumableUid) >= required) co_return {};
  co_return GetMissingConsumables(co_await GetRequiredConsumables(consumableUid, required));
}

Task<ConsumableUtility::Requirements> ConsumableUtility::GetRequiredConsumables(std::string consumableUid,
                                                                                int required) {
  const auto config = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(consumableUid).Execute();
  // One good becomes a list of one entry, so the functions that take requirements serve it too.
  co_return Requirements{{config, required}};
}

// Looks at lacks alone: a requirement that the stock already covers has no say, whatever its
// price.
bool ConsumableUtility::HasBuyableConsumables(const Requirements& requirements) {
  return std::ranges::any_of(GetMissingConsumables(requirements),
                             [](const auto& lack) { return IsBuyable(*lack.Config); });
}

// Not the opposite of HasBuyableConsumables. With nothing lacking both are false, and with one
// lack of each sort both are true.
bool ConsumableUtility::HasNotBuyableConsumables(const Requirements& requirements) {
  return std::ranges::any_of(GetMissingConsumables(requirements),
                             [](const auto& lack) { return !IsBuyable(*lack.Config); });
}

// The discount is applied to the whole quantity first and the result is then divided by the
// coefficient, so a higher coefficient makes the good cheaper: 100 at 1.5 gives 66.67 and costs
// 66.
int ConsumableUtility::GetDiamondPriceWithInflation(const ItemConsumableConfig& config, int quantity) {
  // The level provider is asked only for configs that use inflation; the others divide by 1 and
  // keep their price.
  const float coefficient =
      config.UseInflation() ? Session::Provider::Get<IUserLevelProvider>()->InflationCoefficient() : 1;
  const float discount = GetConsumablesPurchaseDiscount(config.Uid());
  const float price = static_cast<float>(config.GetDiamondPrice(quantity, discount)) / coefficient;
  // Dividing by a coefficient of 0 gives infinity or not-a-number, which must not reach the
  // conversion to int. A small price is raised as well: 3 divided by 4 is 0.75, truncated to 0,
  // and costs 1.
  return std::isfinite(price) ? std::max(1, TruncateToInt(price)) : 1;
}

// Adds prices that are already truncated and raised to at least 1, so three entries worth 0.5 cost
// 3 together, not 1. An empty list costs 0. The sum is a double, so adding many int prices does
// not overflow on the way.
int ConsumableUtility::GetDiamondPriceWithInflation(const Requirements& consumables) {
  double price = 0;
  for (const ConsumableInfo& entry : consumables)
    price += GetDiamondPriceWithInflation(*entry.ItemConsumableConfig, entry.Count);
  return TruncateToInt(price);
}

bool ConsumableUtility::IsExpeditionConsumableItem(const ItemConsumableConfig& config) {
  // Both conditions must hold: an expedition item stored elsewhere than in the backpack does not
  // pass.
  return config.GetItemConsumableKind().Intersect(Global::Config::Kind::ExpeditionItemKind()) &&
         config.GetStorageKind().Intersect(Global::Config::Kind::BackpackStorage());
}

bool ConsumableUtility::IsToolConsumableItem(const ItemConsumableConfig& config) {
  return config.GetItemConsumableKind().Intersect(ItemConsumableKind::AnyTool());
}

bool ConsumableUtility::IsShowCounterForBubble(const ItemConsumableConfig& config) {
  using namespace Global::Config::Kind;
  const StorageKind kind = config.GetStorageKind();
  // One of the three storages is enough.
  return kind.Contains(BackpackStorage()) || kind.Contains(SiloStorage()) || kind.Contains(ProductsStorage());
}

// Not a coroutine itself: the location uid is read before this returns, and the task works on its
// own copy of the counts. The town's goods are not added.
Task<ConsumableCounts> ConsumableUtility::GetLocationConsumablesCount(const std::string& locationUid,
                                                                      ConfigTest predicate) {
  return CountsWhere(HeldConsumables()->GetConsumables(locationUid), std::move(predicate));
}

// Takes the town's goods along whatever the environment says, unlike
// GetCurrentLocationConsumables. A good held both in the shown location and in the town keeps two
// entries.
Task<ConsumableCounts> ConsumableUtility::GetAvailableConsumables(StorageKind storageKind) {
  return CountsWhere(ConsumablesModelExtensions::GetConsumables(*HeldConsumables()), IsStoredIn(storageKind));
}

Task<ConsumableCounts> ConsumableUtility::GetCurrentLocationConsumables(StorageKind storageKind) {
  return CountsWhere(ConsumablesModelExtensions::GetCurrentLocationConsumables(*HeldConsumables()),
                     IsStoredIn(storageKind));
}

Task<std::vector<std::string>> ConsumableUtility::GetConsumablesByKind(ItemConsumableKind kind) {
  // The player's level is stored as a count like any good, so a player without that entry is
  // treated as level 0.
  const int playerLevel = GetConsumableCount(Global::Network::TableKeys::LEVEL);
  std::vector<std::string> uids;
  for (const auto& [level, config] :
       co_await LoadLeveledConsumableConfigsCommand<IConsumableConfig>(playerLevel).Execute())
    if (config->GetItemConsumableKind().Intersect(kind)) uids.push_back(config->Uid());
  co_return uids;
}

Task<std::vector<Ref<ItemConsumableConfig>>> ConsumableUtility::GetConsumablesConfigs(
    std::vector<ItemConsumableKind> kinds, int level) {
  // The kinds are merged into one set of flags, such as 1 and 4 into 5, so a config that matches
  // several of them is still listed once.
  int wanted = 0;
  for (const ItemConsumableKind kind : kinds) wanted |= kind.Flags();

  std::vector<Ref<ItemConsumableConfig>> configs;
  for (const auto& unlocked : co_await LoadLeveledConsumableConfigsCommand<ItemConsumableConfig>(level).Execute())
    if (unlocked.Config->GetItemConsumableKind().Intersect(wanted)) configs.push_back(unlocked.Config);
  co_return configs;
}

// Looks for item configs alone: the uid of a mere location item gives null here, while
// GetConsumableConfig makes a temporary config for it.
Task<Ref<ItemConsumableConfig>> ConsumableUtility::TryGetConsumableConfigByUid(const std::string& uid) {
  return TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute();
}

Task<Ref<IConsumableConfig>> ConsumableUtility::GetConsumableConfig(std::string uid) {
  // A consumable's own config comes first, and the map's items are the fallback. The result is
  // null when neither knows the uid.
  if (const auto config = co_await TryLoadConsumableConfigCommand<ConsumableConfig>(uid).Execute()) co_return config;
  co_return co_await ConfigOfLocationItem(uid);
}

Task<std::vector<ConsumableAmount>> ConsumableUtility::ConvertConsumables(ConsumableCounts counts) {
  std::vector<ConsumableAmount> amounts;
  for (const ConsumableCount& count : counts) {
    // The order is the reverse of GetConsumableConfig: a uid known both as a location item and as
    // a consumable gets the temporary config here.
    Ref<IConsumableConfig> config = co_await ConfigOfLocationItem(count.Uid);
    if (!config) config = co_await GetConsumableConfig(count.Uid);
    // An amount is added even when no config was found, so the result matches the counts in length
    // and order, and a reader must expect a null config.
    amounts.push_back({config, count.Count});
  }
  co_return amounts;
}

// Makes a new object at each call, so two configs for the same uid should be compared by uid and
// not by reference.
Ref<IConsumableConfig> ConsumableUtility::CreateTemporaryConsumableConfig(std::string uid, ItemConsumableKind kind,
                                                                          Ref<Sprite> icon) {
  return New<TemporaryConsumableConfig>(std::move(uid), kind, std::move(icon));
}

std::string ConsumableUtility::GetKey(const std::string& consumableUid) { return "Consumables/" + consumableUid; }

// For "plank" and 3 this tries "consumable.plank.many" and, if that has no text, returns
// "consumable.plank.name". Only exactly 1 takes the form for one; 0 and negative counts take the
// form for many.
std::string ConsumableUtility::CountedNameKey(const std::string& consumableUid, int64_t count) {
  const std::string form = "consumable." + consumableUid + (count == 1 ? ".one" : ".many");
  // A key without a text reads as itself.
  if (LocalizationUtility::Localize(form) != form) return form;
  return "consumable." + consumableUid + ".name";
}

// The null check lets an entry without a config be shown without an icon; the title and
// description keys below follow the same rule with an empty string.
Ref<Sprite> GetIcon(const ConsumableInfo& info) {
  return info.ItemConsumableConfig ? info.ItemConsumableConfig->Icon() : nullptr;
}

std::string GetTitleKey(const ConsumableInfo& info) {
  return info.ItemConsumableConfig ? info.ItemConsumableConfig->GetNameDescriptionKey() : "";
}

std::string GetDescriptionKey(const ConsumableInfo& info) {
  return info.ItemConsumableConfig ? info.ItemConsumableConfig->GetDescriptionKey() : "";
}

}  // namespace Tidewell
