/*
 * Turns messages about location items into raises of narrative triggers. A trigger subscribes in
 * OnInitialize, its handler checks the message against the stored fields and calls Raise() on a
 * match, and OnRelease drops the subscription. Checks that need only a uid are answered inside the
 * handler. Those that go through ConfigOf run in a detached coroutine that may wait for a config
 * to load, so their raise can come after the handler has returned. The helpers in the unnamed
 * namespace hold the matching rules that the triggers share.
 */
#include "game/narrative/triggers/location_item_triggers.h"

#include <algorithm>
#include <stdexcept>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/base_place_controller.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/orders/orders_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {
namespace {

using ItemConfigs = std::vector<Ref<BaseLocationItemConfig>>;

// Entries that are not Alive are left out, so the result can be shorter than the list: three
// configs, one of them dead, give two addresses.
std::vector<AssetUid> AddressesOf(const ItemConfigs& configs) {
  std::vector<AssetUid> addresses;
  for (const auto& config : configs)
    if (Alive(config)) addresses.emplace_back(config->Address());
  return addresses;
}

// Compares uids and not references, so two config objects with one uid count as the same. Null
// entries are skipped. An empty list gives false, so a caller for whom empty means any item has to
// test for that first.
bool Lists(const ItemConfigs& configs, const std::string& uid) {
  return std::ranges::any_of(configs, [&](const auto& config) { return config && config->Uid() == uid; });
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::ranges::find(texts, text) != texts.end();
}

// Which kind an item is, its config tells; a config that is not loaded yet is a wait. A live item has its own at hand,
// also once it is removed, when the place it came from may already have let its content go. An address that holds no
// item config fails the look, which the trigger's detached routine logs, and the trigger does not raise for it.
Task<Ref<BaseLocationItemConfig>> ConfigOf(Ref<ILocationItemModel> model, Ref<ILocationItem> item = {}) {
  // The model is read only past this line, so a live item that has its config is answered without
  // a load.
  if (item && item->Config()) co_return item->Config();
  // Both refs are parameters by value, so the coroutine frame keeps them alive while this load is
  // pending.
  const auto config = co_await LoadLocationItemConfigCommand<BaseLocationItemConfig>(model->Uid()).Execute();
  if (!config) throw std::runtime_error(Format("'LocationItems/{}' is no location item config", model->Uid()));
  co_return config;
}

// No listed states means no condition, which holds even for a null item. Once states are listed, a
// null item or one without an active state fails.
bool HasState(const Ref<ILocationItem>& item, const std::vector<std::string>& states) {
  if (states.empty()) return true;
  const Ref<IState> state = item ? item->ActiveState() : nullptr;
  return state && Contains(states, state->StateId());
}

}  // namespace

std::vector<AssetUid> LocationItemTrigger::GetAssets() const { return AddressesOf(_locationItemConfigs); }

// Here an empty list accepts every uid, whereas Lists alone would refuse them all.
bool LocationItemTrigger::CheckLocationItemConfigs(const std::string& locationItemUid) const {
  return _locationItemConfigs.empty() || Lists(_locationItemConfigs, locationItemUid);
}

// Raises when its message names an item of `_locationItemConfigs`; the triggers below differ only in the message.
template <class ItemMessage>
class ItemMessageTrigger : public LocationItemTrigger {
  void OnInitialize() override {
    _disposable = ItemMessage::Subscribe(
        this, [this](const ItemMessage& message) { OnModel(message.LocationItemModel); }, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }
  void OnModel(const Ref<ILocationItemModel>& model) const {
    // The uid on the model is enough, so no config is loaded and the raise happens within the
    // handler. A message without a model does not raise, even when no configs are listed.
    if (model && CheckLocationItemConfigs(model->Uid())) Raise();
  }

  Subscription _disposable;
};

// The player has let go of a selected item.
class DeselectedLocationItemTrigger final : public ItemMessageTrigger<Message::LocationItem::Deselected> {
  // The stored base is LocationItemTrigger and not the template in between, whose only field is
  // the live subscription. The config list is stored through that base.
  STORED(DeselectedLocationItemTrigger, LocationItemTrigger);
};

// The player has selected an item.
class SelectedLocationItemTrigger final : public ItemMessageTrigger<Message::LocationItem::Selected> {
  STORED(SelectedLocationItemTrigger, LocationItemTrigger);
};

// An animal or insect has moved into an item.
class AnimalAddedLocationItemTrigger final : public ItemMessageTrigger<Message::LocationItem::AnimalAdded> {
  STORED(AnimalAddedLocationItemTrigger, LocationItemTrigger);
};

// An item has come onto the map in play, not with the location's load, or has switched into one of `_states`.
class LocationItemCreatedTrigger final : public BaseTrigger {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_locationItemConfigs); }

  void OnInitialize() override {
    _disposables += Message::LocationItem::Created::Subscribe(
        this,
        [this](const Message::LocationItem::Created& message) {
          // The handler is a plain function and cannot await, so it starts the routine and lets it
          // run on detached.
          RaiseTriggerEvents(message.NewInstance, message.LocationItemModel).Forget();
        },
        Priority());
    _disposables += Message::LocationItem::State::Switched::Subscribe(
        this, [this](const Message::LocationItem::State::Switched& message) {
          // Passing true takes a switch past the new-instance test below. With `_states` empty,
          // Contains is false for every state, so switches are ignored and only Created can raise.
          if (Contains(_states, message.State)) RaiseTriggerEvents(true, message.LocationItemModel).Forget();
        });
  }
  void OnRelease() override { _disposables.Clear(); }

  // The model is taken by value because the routine may outlive the message that carried it.
  Task<> RaiseTriggerEvents(bool isNew, Ref<ILocationItemModel> model) {
    if (!isNew || !model) co_return;
    const auto config = co_await ConfigOf(model);
    // Configs and kind must both match when both are set. With config A listed and kind "tree", an
    // item of config A whose kind is "rock" passes this line but fails the next.
    if (!_locationItemConfigs.empty() && !Lists(_locationItemConfigs, config->Uid())) co_return;
    if (IsBlank(_locationItemKind) || _locationItemKind == config->LocationItemKind()) Raise();
  }

  Subscriptions _disposables;
  ItemConfigs _locationItemConfigs;
  std::string _locationItemKind;
  std::vector<std::string> _states;  // Switching into one of them counts as being created.

  STORED(LocationItemCreatedTrigger, BaseTrigger, _locationItemConfigs, _locationItemKind, _states);
};

// An item of a kind has been moved.
class LocationItemMovedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::LocationItem::Moved::Subscribe(
        this, [this](const auto& message) { RaiseTriggerEvents(message.LocationItem).Forget(); }, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Task<> RaiseTriggerEvents(Ref<ILocationItem> item) {
    // Tested before ConfigOf, so a trigger without a kind does not load configs that it could not
    // match anyway.
    if (IsBlank(_locationItemKind) || !item) co_return;
    const auto config = co_await ConfigOf(item->Model(), item);
    if (_locationItemKind == config->LocationItemKind()) Raise();
  }

  Subscription _disposable;
  std::string _locationItemKind;  // Blank: it never raises.

  STORED(LocationItemMovedTrigger, BaseTrigger, _locationItemKind);
};

// Items of its configs, or else of its kind, have been removed: it raises once for all of them.
class LocationItemRemoveTrigger final : public BaseTrigger {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_locationItemConfigs); }

  void OnInitialize() override {
    _disposable = Message::LocationItem::Removed::Subscribe(
        this, [this](const auto& message) { OnLocationItemRemoved(message.Items).Forget(); }, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  // The vector is a copy owned by the coroutine frame. The loop can suspend at each item, and a
  // reference into the message might no longer be valid when it resumes.
  Task<> OnLocationItemRemoved(std::vector<Message::LocationItem::Removed::Item> items) {
    for (const auto& removed : items) {
      const auto config = co_await ConfigOf(removed.LocationItemModel, removed.LocationItem);
      // The kind counts only when no configs are listed; otherwise it is not looked at. With
      // neither set, nothing matches.
      const bool matches = _locationItemConfigs.empty()
                               ? !IsBlank(_locationItemKind) && _locationItemKind == config->LocationItemKind()
                               : Lists(_locationItemConfigs, config->Uid());
      if (!matches) continue;
      // Returning here is what limits it to one raise. If A, B and B are removed and B is listed,
      // it raises at the first B and never looks at the second, where LocationItemRemovedTrigger
      // could raise for both.
      Raise();
      co_return;
    }
  }

  Subscription _disposable;
  ItemConfigs _locationItemConfigs;
  std::string _locationItemKind;

  STORED(LocationItemRemoveTrigger, BaseTrigger, _locationItemConfigs, _locationItemKind);
};

// The same, but once for each removed item that matches, with a cell and the states it was in to match too.
class LocationItemRemovedTrigger final : public BaseTrigger {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_locationItemConfigs); }

  void OnInitialize() override {
    _disposable = Message::LocationItem::Removed::Subscribe(
        this, [this](const auto& message) { OnLocationItemRemoved(message.Items).Forget(); }, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Task<> OnLocationItemRemoved(std::vector<Message::LocationItem::Removed::Item> items) {
    // The names bind by position, so they depend on Item declaring its model before its live item.
    for (const auto& [model, item] : items) {
      const auto config = co_await ConfigOf(model, item);
      // Column and row are tested apart, and a negative one is no condition. With column 3 and row
      // -1, an item at column 3, row 7 goes on, and one at column 4 is skipped. The loop
      // continues, as later items may still match.
      if ((_columnIndex >= 0 && _columnIndex != model->Column()) || (_rowIndex >= 0 && _rowIndex != model->Row()))
        continue;
      // Listed configs take precedence: the kind is read only when the list is empty.
      if (!_locationItemConfigs.empty()) {
        if (Lists(_locationItemConfigs, config->Uid()) && HasState(item, _itemStates)) Raise();
      } else if (IsBlank(_locationItemKind)) {
        Raise();
      } else if (_locationItemKind == config->LocationItemKind() && HasState(item, _itemStates)) {
        Raise();
      }
    }
  }

  Subscription _disposable;
  int _columnIndex = -1;  // -1: any.
  int _rowIndex = -1;
  ItemConfigs _locationItemConfigs;
  std::string _locationItemKind;
  std::vector<std::string> _itemStates;

  STORED(LocationItemRemovedTrigger, BaseTrigger, _columnIndex, _rowIndex, _locationItemConfigs, _locationItemKind,
         _itemStates);
};

// An item of its configs has switched state, while some item of those configs stands in one of `_itemStates`.
class LocationItemStateSwitchedTrigger final : public BaseTrigger {
  std::vector<AssetUid> GetAssets() const override { return AddressesOf(_locationItemConfigs); }

  void OnInitialize() override {
    _disposable = Message::LocationItem::State::Switched::Subscribe(
        this, [this](const auto& message) { OnModel(message.LocationItemModel); }, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  void OnModel(const Ref<ILocationItemModel>& model) const {
    // The message's item is checked by uid first, so the wider search through the provider runs
    // only for an item that concerns this trigger.
    if (!model || (!_locationItemConfigs.empty() && !Lists(_locationItemConfigs, model->Uid()))) return;
    // The item found in a listed state need not be the one that switched. If one item of a listed
    // config turns "empty" while another stands in "ripe", and "ripe" is listed, this still
    // raises.
    if (!_itemStates.empty() && !AnyItemInState()) return;
    Raise();
  }

  bool AnyItemInState() const {
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    // Without a provider in the session no item can be looked up, which counts as none being in
    // the state.
    if (!provider) return false;
    for (const auto& config : _locationItemConfigs) {
      if (!config) continue;
      for (const auto& item : provider->TryGetLocationItems(config->Uid()))
        if (HasState(item, _itemStates)) return true;
    }
    return false;
  }

  Subscription _disposable;
  ItemConfigs _locationItemConfigs;
  std::vector<std::string> _itemStates;

  STORED(LocationItemStateSwitchedTrigger, BaseTrigger, _locationItemConfigs, _itemStates);
};

// An item of a kind has been bought in the shop. A price in `_consumableConfig` goes into the shared data first.
class LocationItemBoughtTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::LocationItem::Bought::Subscribe(this, &LocationItemBoughtTrigger::OnMessage, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  void OnMessage(const Message::LocationItem::Bought& message) const {
    // The kinds must be equal. A blank `_locationItemKind` does not stand for any kind here,
    // unlike in LocationItemCreatedTrigger.
    if (!message.LocationItemConfig || message.LocationItemConfig->LocationItemKind() != _locationItemKind) return;
    const auto& price = message.Price;
    // The value is written before Raise() so that whatever the raise runs can already read it. A
    // price of 50 in the configured consumable puts 50 under the key. A price in another
    // consumable, a blank key or no shared data skips the write, but the trigger still raises.
    if (_consumableConfig && !IsBlank(_sharedDataKey) && price.ItemConsumableConfig &&
        price.ItemConsumableConfig->Uid() == _consumableConfig->Uid() && GetSharedData())
      GetSharedData()->SetValue(_sharedDataKey, price.Count);
    Raise();
  }

  Subscription _disposable;
  std::string _locationItemKind;
  std::string _sharedDataKey;
  Ref<ConsumableConfig> _consumableConfig;

  STORED(LocationItemBoughtTrigger, BaseTrigger, _locationItemKind, _sharedDataKey, _consumableConfig);
};

void LocationItemPlacePrepareTrigger::OnInitialize() {
  _disposable = Message::LocationItem::Placing::Prepare::Subscribe(this, [this](const auto& message) {
    const auto& controller = message.PlaceLocationItem;
    // An exact match: an empty `_itemUid` does not mean any item, as it does in
    // LocationItemPlaceTrigger.
    if (controller && controller->LocationItemConfig() && controller->LocationItemConfig()->Uid() == _itemUid) Raise();
  });
}

void LocationItemPlaceTrigger::OnInitialize() {
  namespace Place = Message::LocationItem::Place;
  // Gives an empty uid for a missing item, which OnUid can then handle like any other. The
  // handlers capture this lambda by value because they outlive the function.
  const auto uidOf = [](const Ref<ILocationItem>& item) { return item ? item->Model()->Uid() : std::string(); };
  // One trigger listens to one outcome, picked when it is initialised. A default-constructed one
  // has Submit, the enum's first value.
  switch (_actionType) {
    case LocationItemPlaceActionType::Submit:
      _disposable = Place::Submit::Subscribe(
          this, [this, uidOf](const Place::Submit& message) { OnUid(uidOf(message.LocationItem)); }, Priority());
      break;
    case LocationItemPlaceActionType::Cancel:
      _disposable = Place::Cancel::Subscribe(
          this, [this, uidOf](const Place::Cancel& message) { OnUid(uidOf(message.LocationItem)); }, Priority());
      break;
    case LocationItemPlaceActionType::Fail:
      // This message names the item by its config and not by a live item, so the uid is read from
      // there.
      _disposable = Place::Fail::Subscribe(
          this,
          [this](const Place::Fail& message) {
            OnUid(message.LocationItemConfig ? message.LocationItemConfig->Uid() : std::string());
          },
          Priority());
      break;
  }
}

void LocationItemPlaceTrigger::OnUid(const std::string& uid) const {
  // An empty uid from a message without an item raises only a trigger that accepts any item.
  if (_locationItemUid.empty() || uid == _locationItemUid) Raise();
}

void AttachmentProcessedTrigger::OnInitialize() {
  _disposable = Message::LocationItem::AttachmentProcessed::Subscribe(
      this,
      [this](const Message::LocationItem::AttachmentProcessed& message) {
        const auto listed = [&](const Ref<IItemConsumableAttachment>& attachment) {
          const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
          return config && Contains(_attachmentUids, config->Uid());
        };
        // One listed attachment among those in the message is enough. With "coin" and "gem"
        // listed, a message carrying "wood" and "gem" passes. Attachments without a consumable
        // config never count.
        if (!_attachmentUids.empty() && !std::ranges::any_of(message.Attachments, listed)) return;
        const auto& model = message.LocationItemModel;
        // Both filters must pass. A message without a model is refused only when item uids are
        // listed.
        if (!_locationItemsUids.empty() && !(model && Contains(_locationItemsUids, model->Uid()))) return;
        Raise();
      },
      Priority());
}

// The paddler has come, of `_paddlerConfig` when that is set.
class PaddlerArrivedTrigger final : public BaseTrigger {
  // An unset or dead config gives an empty list and not an empty address, as AddressesOf drops it.
  std::vector<AssetUid> GetAssets() const override { return AddressesOf({_paddlerConfig}); }

  void OnInitialize() override {
    _disposable = Message::Other::PaddlerArrive::Subscribe(
        this,
        [this](const Message::Other::PaddlerArrive& message) {
          // Alive is tested first, so the config's uid is read only when there is one. A config
          // that is set but no longer alive also lets any paddler through.
          if (!Alive(_paddlerConfig) ||
              (message.LocationItemModel && message.LocationItemModel->Uid() == _paddlerConfig->Uid()))
            Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  Ref<BaseLocationItemConfig> _paddlerConfig;

  STORED(PaddlerArrivedTrigger, BaseTrigger, _paddlerConfig);
};

REGISTER_STORED(AttachmentProcessedTrigger);
REGISTER_STORED(PaddlerArrivedTrigger);
REGISTER_STORED(LocationItemTrigger);
REGISTER_STORED(DeselectedLocationItemTrigger);
REGISTER_STORED(SelectedLocationItemTrigger);
REGISTER_STORED(AnimalAddedLocationItemTrigger);
REGISTER_STORED(LocationItemCreatedTrigger);
REGISTER_STORED(LocationItemMovedTrigger);
REGISTER_STORED(LocationItemRemoveTrigger);
REGISTER_STORED(LocationItemRemovedTrigger);
REGISTER_STORED(LocationItemStateSwitchedTrigger);
REGISTER_STORED(LocationItemBoughtTrigger);
REGISTER_STORED(LocationItemPlacePrepareTrigger);
REGISTER_STORED(LocationItemPlaceTrigger);

}  // namespace Tidewell
