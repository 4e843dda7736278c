/*
 * Carries out the item steps of scripted sequences: removing, replacing, moving and creating
 * location items. Each action holds stored settings that its OnRun reads but does not change,
 * finds the live items by config uid or takes the item of its script, and issues commands for
 * them. The commands are started and forgotten, so OnRun returns without waiting for their
 * outcome. GetAssets, where an action has configs, lists their addresses.
 */
#include <algorithm>

#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/nodes/base_action.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

using ItemConfigs = std::vector<Ref<BaseLocationItemConfig>>;

LocationItems LiveItemsOf(const std::string& uid) { return LocationItemsUtility::Provider()->TryGetLocationItems(uid); }

// A config that content left empty has no items.
LocationItems LiveItemsOf(const Ref<BaseLocationItemConfig>& config) {
  return config ? LiveItemsOf(config->Uid()) : LocationItems{};
}

// Takes the first in the provider's order, or null when no item of that uid is live; callers
// handle the null.
Ref<ILocationItem> FirstLiveItemOf(const std::string& uid) {
  const LocationItems items = LiveItemsOf(uid);
  return items.empty() ? nullptr : items.front();
}

// Configs that are not alive are left out, so the result can be shorter than the input and must
// not be matched to it by index.
std::vector<AssetUid> AddressesOf(const ItemConfigs& configs) {
  std::vector<AssetUid> addresses;
  for (const auto& config : configs)
    if (Alive(config)) addresses.emplace_back(config->Address());
  return addresses;
}

}  // namespace

// Removes the first item of a uid, or without one the item of its script.
class RemoveLocationItemAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The script's item is used just when no uid is set. A uid without a live item ends in the
    // error below and does not fall back to it.
    const auto item = _uid.empty() ? ItemInContext(GetSharedData()) : FirstLiveItemOf(_uid);
    if (!item) return Log::Error(Format("RemoveLocationItemAction Not found location item '{}'!", _uid));
    RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  }

  std::string _uid;

  STORED(RemoveLocationItemAction, BaseAction, _uid);
};

// Removes every item of its configs.
class RemoveLocationItemsAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_itemsForRemove); }

  void OnRun(const Ref<SharedData>&) override {
    // All items are gathered before the first removal, so removing the items of one config can't
    // affect the lookup for the next. Each item then gets a command of its own.
    LocationItems items;
    for (const auto& config : _itemsForRemove) AddRange(items, LiveItemsOf(config));
    for (const auto& item : items) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  }

  ItemConfigs _itemsForRemove;

  STORED(RemoveLocationItemsAction, BaseAction, _itemsForRemove);
};

// Puts a new item on the cell of an old one: the first or all of the target config, or else the item of its script.
class ReplaceLocationItemAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    return AddressesOf({_locationItemConfig, _targetLocationItemConfig});
  }

  // Without a target config the script's item is replaced and `_all` has no effect.
  void OnRun(const Ref<SharedData>&) override {
    if (!_targetLocationItemConfig) return Replace(ItemInContext(GetSharedData()));
    if (!_all) return Replace(FirstLiveItemOf(_targetLocationItemConfig->Uid()));
    // Loops over a list of its own, so the replacements, which remove and create items, don't
    // disturb the iteration, and new items are not replaced in turn.
    for (const auto& item : LiveItemsOf(_targetLocationItemConfig->Uid())) Replace(item);
  }

  // A null item is skipped quietly, so a target with no live item produces no new one either. A
  // missing new config is reported before anything is removed, which leaves the old item standing.
  void Replace(const Ref<ILocationItem>& item) const {
    if (!item) return;
    if (!_locationItemConfig) return Log::Error("Bad new location item config!");
    // Copied out before the removal is issued, so creating the new item doesn't depend on the
    // model of one that is going away. An item at (4, 7) is followed by the new one at (4, 7).
    const Vector2Int cell = item->Model()->AxialPosition();
    RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
    CreateLocationItemCommand{GetContext(), _locationItemConfig, cell, _state}.Execute().Forget();
  }

  Ref<BaseLocationItemConfig> _targetLocationItemConfig;
  Ref<BaseLocationItemConfig> _locationItemConfig;
  std::string _state;
  bool _all = false;

  STORED(ReplaceLocationItemAction, BaseAction, _targetLocationItemConfig, _locationItemConfig, _state, _all);
};

// Moves the first item of each config to one cell.
class MoveLocationItemAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_itemsForMove); }

  // Configs without a live item are passed over silently, and further items of the same config
  // stay where they are.
  void OnRun(const Ref<SharedData>&) override {
    for (const auto& config : _itemsForMove)
      if (const LocationItems items = LiveItemsOf(config); !items.empty())
        MoveLocationItemCommand{GetContext(), items.front(), {_newColumn, _newRow}}.Execute().Forget();
  }

  ItemConfigs _itemsForMove;
  int _newColumn = 0;
  int _newRow = 0;

  STORED(MoveLocationItemAction, BaseAction, _itemsForMove, _newColumn, _newRow);
};

// Puts a new item on a cell: unless one of its config stands there already with `_skipIfExist`, and in place of
// whatever stands there with `_replaceItemsByPosition`.
class CreateLocationItemByPositionAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf({_locationItemConfig}); }

  void OnRun(const Ref<SharedData>&) override {
    if (!_locationItemConfig) return Log::Error("Not found regionUnlockItemConfig.LocationItemConfig");
    const auto provider = LocationItemsUtility::Provider();
    // Compares the stored position alone: for `_position` (3, 2), an item at (3, 2) stops the
    // action, while one at (3, 1) doesn't, even if it reaches over the cell. This test comes
    // before the replacement, so with both flags set a match also spares whatever else stands
    // there.
    if (_skipIfExist && std::ranges::any_of(LiveItemsOf(_locationItemConfig->Uid()), [&](const auto& item) {
          return item->Model()->AxialPosition() == _position;
        }))
      return;
    // Everything on the cell goes in a single command. The list is taken before the new item is
    // created, so that item can't be among those removed.
    if (_replaceItemsByPosition && provider)
      if (LocationItems standing = provider->GetLocationItemsByPosition(_position); !standing.empty())
        RemoveLocationItemCommand{GetContext(), std::move(standing)}.Execute().Forget();
    CreateLocationItemCommand{GetContext(), _locationItemConfig, _position, _state}.Execute().Forget();
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Vector2Int _position;  // Column, row.
  std::string _state;    // Blank: the config's start state.
  bool _skipIfExist = false;
  bool _replaceItemsByPosition = false;

  STORED(CreateLocationItemByPositionAction, BaseAction, _locationItemConfig, _position, _state, _skipIfExist,
         _replaceItemsByPosition);
};

// One item for CreateLocationItemsAction to make.
class CreateItemContainer {
public:
  const Ref<BaseLocationItemConfig>& LocationItemConfig() const { return _locationItemConfig; }
  Vector2Int Position() const { return _position; }
  const std::string& State() const { return _state; }
  uint32_t ItemUid() const { return _itemUid; }

private:
  Ref<BaseLocationItemConfig> _locationItemConfig;
  Vector2Int _position;
  std::string _state;
  uint32_t _itemUid = 0;  // 0: the next free id.

  STORED_RECORD(_locationItemConfig, _position, _state, _itemUid);
};

// Puts several new items on their cells.
class CreateLocationItemsAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    ItemConfigs configs;
    for (const auto& item : _items) configs.push_back(item.LocationItemConfig());
    return AddressesOf(configs);
  }

  // An entry without a config is logged and skipped, and the remaining entries are still created.
  // Unlike the action for a single position, this one neither looks for items already on a cell
  // nor removes them.
  void OnRun(const Ref<SharedData>&) override {
    for (const auto& item : _items) {
      if (!item.LocationItemConfig()) {
        Log::Error("Not found regionUnlockItemConfig.LocationItemConfig");
        continue;
      }
      // The one place here that passes an item id along; the other create commands leave that
      // field at its default.
      CreateLocationItemCommand{.Context = GetContext(),
                                .Config = item.LocationItemConfig(),
                                .AxialPosition = item.Position(),
                                .State = item.State(),
                                .ItemUid = item.ItemUid()}
          .Execute()
          .Forget();
    }
  }

  std::vector<CreateItemContainer> _items;

  STORED(CreateLocationItemsAction, BaseAction, _items);
};

// Each action class above has its entry here, while CreateItemContainer, a record held by value
// inside an action, has none.
REGISTER_STORED(CreateLocationItemByPositionAction);
REGISTER_STORED(CreateLocationItemsAction);
REGISTER_STORED(RemoveLocationItemAction);
REGISTER_STORED(RemoveLocationItemsAction);
REGISTER_STORED(ReplaceLocationItemAction);
REGISTER_STORED(MoveLocationItemAction);

}  // namespace Tidewell
