#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;
class Context;
class IInitialLocationDataConfig;
class ILocationItem;
class ILocationItemModel;
class ILocationItemsModel;
class ILocationItemsProvider;
class IRemovedLocationItemsModel;
class IModelSource;
class IView;
class Json;
struct LocationItemInfo;

namespace LocationItemsUtility {

// The session's provider; its absence is logged.
Ref<ILocationItemsProvider> Provider();

// The address of an item's config.
std::string GetKey(const std::string& uid);

// The records of the context's location; null when it has none.
Ref<ILocationItemsModel> TryGetItemsModel(const Context& context);

// The ids of the first layout that the context's location no longer brings back; null when it has no such list.
Ref<IRemovedLocationItemsModel> TryGetRemovedItemsModel(const Context& context);

// Deletes the records of those that are live, and keeps the first layout from bringing them back. The live items stay.
bool RemoveLocationItem(const Context& context, uint32_t itemId);
bool RemoveLocationItems(const Context& context, std::span<const uint32_t> itemIds);

float DistancePower2(const ILocationItemModel& model, Vector2Int axialPosition);

// Adds, in memory only, the items of the first layout that the player neither has nor has got rid of.
void SetupInitialLocationItems(const IModelSource& models, const IInitialLocationDataConfig& config);
bool IsLocationItemMerged(const Json& storedRecords, const LocationItemInfo& info);

}  // namespace LocationItemsUtility

// The view of its active state; null when there is none, or it has been destroyed.
Ref<IView> LiveViewOf(const ILocationItem& item);

// True once the provider no longer holds it, whoever else still does.
bool HasLeftTheMap(const ILocationItem& item);

// It has a state, and is not faded at all.
bool IsUsable(const ILocationItem& item);

// The cells that an item of that size covers there, less those that its config leaves free.
std::vector<Vector2Int> FootprintOf(const BaseLocationItemConfig& config, Vector2Int axialPosition,
                                    Vector2Int dimensions);
// The same into `cells`, which keeps its room from one item to the next.
void FootprintOf(const BaseLocationItemConfig& config, Vector2Int axialPosition, Vector2Int dimensions,
                 std::vector<Vector2Int>& cells);

}  // namespace Tidewell
