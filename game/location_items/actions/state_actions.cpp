/*
 * Lets a narrative script change the state of location items or select one. An action gets its
 * item from the script's context, or asks the session's items provider for those that share a
 * config's uid. It then hands the work to a command or publishes a message, without waiting for a
 * result. Missing items are logged by the two state changes, while the selection ends quietly.
 */
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"
#include "game/narrative/nodes/base_action.h"

namespace Tidewell {

// Stores a new state for the item of its script, and has the item switch to it.
class SwitchStateAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto item = ItemInContext(GetSharedData());
    if (!item) return Log::Error("Not found locationItem in context! Key ILocationItem");
    // The run does not wait for the command, so whatever follows in the script cannot count on its
    // having finished.
    UpdateLocationItemStateCommand{GetContext(), item, _newStateId}.Execute().Forget();
  }

  std::string _newStateId;

  STORED(SwitchStateAction, BaseAction, _newStateId);
};

// The same for the first item of a config, or for all of them.
class ChangeItemStateAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    // An unset or dead config adds no asset to the list, so its address is never asked for.
    if (!Alive(_locationItemConfig)) return {};
    return {_locationItemConfig->Address()};
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    // With `_changeOnce`, runs after a successful one end here without a log entry, as do runs
    // without a provider.
    if ((_changeOnce && _changed) || !provider) return;

    const std::string uid = _locationItemConfig ? _locationItemConfig->Uid() : std::string();
    // An unset config gives an empty list, so it ends in the same error as a config whose items
    // are not found.
    LocationItems items = _locationItemConfig ? provider->TryGetLocationItems(uid) : LocationItems{};
    if (items.empty()) return Log::Error("Could not find location item by uid " + uid);
    // The list has at least one item here, so this can only shorten it: of three items the first
    // stays.
    if (!_changeStateOfAllItems) items.resize(1);
    for (const auto& item : items) UpdateLocationItemStateCommand{GetContext(), item, _state}.Execute().Forget();
    // Set after the loop, so a run that found no items does not use up the single change.
    _changed = true;
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  std::string _state;
  bool _changeStateOfAllItems = false;
  bool _changeOnce = false;
  // Left out of the stored fields below: it belongs to the running instance and not to its
  // content.
  bool _changed = false;

  STORED(ChangeItemStateAction, BaseAction, _locationItemConfig, _state, _changeStateOfAllItems, _changeOnce);
};

// Selects the first item of a config, as a tap on it would.
class SelectLocationItemAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    if (!Alive(_locationItemConfig)) return {};
    return {_locationItemConfig->Address()};
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!_locationItemConfig || !provider) return;
    const LocationItems items = provider->TryGetLocationItems(_locationItemConfig->Uid());
    // No items, no live view or a view without an object all lead to a null `object`, and nothing
    // is published.
    const auto view = items.empty() ? nullptr : LiveViewOf(*items.front());
    const auto object = view ? view->GameObject() : nullptr;
    if (!object) return;
    const Ref<IInputListener> listener = view->GetInputListener();
    // A view without an input listener is still selected, with null for the appliance.
    Message::LocationItem::Select::Publish(object, listener ? listener->VisualAppliance() : nullptr);
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;

  STORED(SelectLocationItemAction, BaseAction, _locationItemConfig);
};

REGISTER_STORED(SelectLocationItemAction);
REGISTER_STORED(SwitchStateAction);
REGISTER_STORED(ChangeItemStateAction);

}  // namespace Tidewell
