#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/object/ref.h"
#include "base/stored/asset_reference.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/storage/storage_kind.h"

// What the farm holds and what its orders, factories and yards need of it, as a newcomer weighs them.

namespace Tidewell {

class ContractConfig;
class ILocationItem;
class IShopItemsModule;

struct Storage {
  const char* Uid;
  StorageKind Kind;
};

std::vector<Storage> Storages();
// "silo 120/250 (level 1), barn 40/150 (level 1)"
std::string StorageLine();
// "chicken_coop 5/5, cow_shed 2/4": the animals in the yards that stand, and how many they hold.
std::string YardsLine();
// True when the storage has a next level and the player holds its whole price.
bool CanEnlarge(StorageKind kind);
bool IsUnlocked(const std::string& uid);
bool HasAll(const std::vector<ConsumableInfo>& costs);

// How many of a good the open orders of the boat, the tunnel, the paddlers and the beach ask for, together.
int Wanted(const std::string& uid);

// What a building makes: the goods that one run takes, and how many it gives.
struct Recipe {
  std::vector<ConsumableInfo> Costs;
  int Yield = 1;
};

// The recipes of the factories and yards that stand on the farm, by product.
std::map<std::string, Recipe> Recipes();
// How many of each good the open orders lack, down to the crops: a product that falls short adds what its recipe takes
// for the runs that would make up the difference. What is in store goes to the first orders that ask for it.
std::map<std::string, int> Lacking();
// The same for these goods, the first asked first.
std::map<std::string, int> Lacking(const std::vector<ConsumableInfo>& wants);
// What the open orders ask for, order by order.
std::vector<ConsumableInfo> Asked();
// What an animal of the yard gives, with the feed that it eats for it.
Ref<ContractConfig> ProductOf(const ILocationItem& yard);
// Whether the yard holds as many animals as it has room for.
bool IsFull(const ILocationItem& yard);
// The feed that the animals in the yards eat when they are fed so many times.
std::vector<ConsumableInfo> FeedOf(int feedings);
bool IsFeed(const std::string& recipe);
// Whether it is what the yards give: its recipe takes feed.
bool TakesFeed(const Recipe& recipe);
// How many of the goods that the yards give (eggs, milk) the open orders ask for, with what the products they ask for
// take of them; by good.
std::map<std::string, int> YardGoodsWanted();
// Whether these costs leave enough of each good for the orders.
bool Spares(const std::vector<ConsumableInfo>& costs);
// Whether the cafeteria's order in that place would leave enough for the orders.
bool SparesForCooking(size_t place);

std::vector<std::string> ContractUids(const std::vector<AssetReference>& contracts);
// The products of a factory, in the order of its bubble; none for another kind of building.
std::vector<std::string> RecipesOf(const Ref<ILocationItem>& item);
// What a factory or a yard makes.
std::vector<std::string> GoodsOf(const Ref<ILocationItem>& item);
// In the order of the crops bubble.
std::vector<std::string> Crops();
// The tab of the shop that offers the item.
std::string TabOf(const IShopItemsModule& shop, const std::string& uid);
// Animals that a yard holds, and that it can hold; from its bubble.
std::pair<int, int> AnimalsInYard();

}  // namespace Tidewell
