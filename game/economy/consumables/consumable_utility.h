#pragma once

#include <functional>

#include "base/async/task.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

class ConsumableQuantityInfo;

// Questions about the player's goods: what is held, what is lacking, and what the lack would cost.
namespace ConsumableUtility {

using Requirements = std::vector<ConsumableInfo>;
using ConfigTest = std::function<bool(const ItemConsumableConfig&)>;

// In the current location, or else in the town.
int GetConsumableCount(const std::string& consumableUid);

// In that location alone.
int TryGetConsumableCount(const std::string& consumableUid, const std::string& locationUid);

bool IsConsumablesEnough(const Requirements& requirements);
int GetLackingConsumableCount(const ConsumableInfo& requirement);
Task<int> GetLackingConsumableCount(ConsumableQuantityInfo requirement);
std::vector<MissingConsumable> GetMissingConsumables(const Requirements& requirements);
Task<std::vector<MissingConsumable>> GetMissingConsumables(std::string consumableUid, int required);
Task<Requirements> GetRequiredConsumables(std::string consumableUid, int required);

// Whether something is lacking that diamonds can buy; or that they cannot.
bool HasBuyableConsumables(const Requirements& requirements);
bool HasNotBuyableConsumables(const Requirements& requirements);

// At least 1 for each entry.
int GetDiamondPriceWithInflation(const ItemConsumableConfig& config, int quantity);
int GetDiamondPriceWithInflation(const Requirements& consumables);

bool IsExpeditionConsumableItem(const ItemConsumableConfig& config);
bool IsToolConsumableItem(const ItemConsumableConfig& config);
bool IsShowCounterForBubble(const ItemConsumableConfig& config);

// Held counts, 0 included, of the consumables that have an item config. No storage kind means any.
Task<ConsumableCounts> GetLocationConsumablesCount(const std::string& locationUid, ConfigTest predicate);
Task<ConsumableCounts> GetAvailableConsumables(StorageKind storageKind);
Task<ConsumableCounts> GetCurrentLocationConsumables(StorageKind storageKind);

// What is unlocked at the player's level, or at that one.
Task<std::vector<std::string>> GetConsumablesByKind(ItemConsumableKind kind);
Task<std::vector<Ref<ItemConsumableConfig>>> GetConsumablesConfigs(std::vector<ItemConsumableKind> kinds, int level);

// A config for something that has none of its own, such as a decoration given like a good.
Ref<IConsumableConfig> CreateTemporaryConsumableConfig(std::string uid, ItemConsumableKind kind, Ref<Sprite> icon);

// Null for a uid that is unknown. The uid of an item on the map gets a temporary config.
Task<Ref<ItemConsumableConfig>> TryGetConsumableConfigByUid(const std::string& uid);
Task<Ref<IConsumableConfig>> GetConsumableConfig(std::string uid);
Task<std::vector<ConsumableAmount>> ConvertConsumables(ConsumableCounts counts);

std::string GetKey(const std::string& consumableUid);

// The key of a good's name as it stands after a count: "+1 Diamond", "+3 Planks". A name is written as it stands alone,
// and reads as many ("Diamonds") or as one ("Plank"); the texts give its other form, for one (`consumable.UID.one`) or
// for more (`consumable.UID.many`). A name that reads as either ("Milk") has neither and stands for every count.
std::string CountedNameKey(const std::string& consumableUid, int64_t count);

}  // namespace ConsumableUtility

// Empty for an entry without a config.
Ref<Sprite> GetIcon(const ConsumableInfo& info);
std::string GetTitleKey(const ConsumableInfo& info);
std::string GetDescriptionKey(const ConsumableInfo& info);

}  // namespace Tidewell
