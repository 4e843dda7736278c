/*
 * Answers questions about the items of a location: whether they stand on the map, are stored in
 * the profile, are gone, are being dragged, are selected or can get a new look. Most checks look
 * items up by the uid of their config and compare a state. The two removal conditions also
 * remember their last answer, so OnInitialize has to set it before the first check can tell a
 * change. The drag condition works the other way round: messages set a flag and the check only
 * reads it. Helpers for configs and assets are shared with the counting conditions.
 */
#include <stdexcept>

#include "base/text/text.h"
#include "game/core/bus/base_message.h"
#include "game/core/collections/lists.h"
#include "game/economy/skins/skin_utility.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/objects/location_object.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/base_place_controller.h"
#include "game/location_items/states/base_state.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

// An empty list accepts every uid, but a list that holds only null configs accepts none: it is not
// empty, and its entries are stepped over.
bool LocationItemCondition::CheckLocationItemConfigs(const std::string& locationItemUid) const {
  return _locationItemConfigs.empty() || std::ranges::any_of(_locationItemConfigs, [&](const auto& config) {
           return config && config->Uid() == locationItemUid;
         });
}

std::vector<AssetUid> LocationItemCondition::GetAssets() const {
  return AssetsWithConfigs(BaseCondition::GetAssets(), _locationItemConfigs);
}

// The list comes in by value and goes out again, so calls can be chained to gather several lists.
// Configs that are null or not Alive are left out, while one named twice adds its address twice.
std::vector<AssetUid> AssetsWithConfigs(std::vector<AssetUid> assets,
                                        const std::vector<Ref<BaseLocationItemConfig>>& configs) {
  for (const auto& config : configs)
    if (Alive(config)) assets.emplace_back(config->Address());
  return assets;
}

namespace {

// A blank requirement accepts every state, including the empty one of an item without an active
// state. Otherwise the ids must be equal to the letter.
bool InState(const std::string& required, const std::string& state) { return IsBlank(required) || required == state; }

// An entry without its config finds nothing: the test fails, which the check logs and takes as not met.
const Ref<BaseLocationItemConfig>& ConfigOf(const FindLocationItemContainer& container, const char* condition) {
  if (!container.ItemConfig())
    throw std::invalid_argument(std::string("[") + condition + "] a container names no item config");
  // The reference points into the container, so the container has to outlive its use. The callers
  // loop over their own fields by reference, not over copies.
  return container.ItemConfig();
}

// A missing item or state gives an empty id, which can satisfy only a blank requirement.
std::string ActiveStateId(const Ref<ILocationItem>& item) {
  const auto state = item ? item->ActiveState() : nullptr;
  return state ? state->StateId() : "";
}

}  // namespace

// The first item of each config stands on the loaded map, in the state asked for.
class FindLocationItemsCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto items = ConditionReads::Items();
    if (!items) co_return CheckResult{};
    // Every entry must pass, and the first that fails ends the check, so a later entry without a
    // config is not even reached. An empty list passes once there is a provider.
    for (const auto& container : _itemContainers) {
      const LocationItems found = items->TryGetLocationItems(ConfigOf(container, "FindLocationItemsCondition")->Uid());
      // Only the first item found is judged. If two houses stand on the map and the first is
      // "broken", a requirement of "built" fails even though the second is built. The empty test
      // must come first, as front() needs an element.
      if (found.empty() || !InState(container.RequiredState(), ActiveStateId(found.front()))) co_return CheckResult{};
    }
    co_return CheckResult{.Result = true};
  }

  std::vector<FindLocationItemContainer> _itemContainers;

  STORED(FindLocationItemsCondition, BaseCondition, _itemContainers);
};

// The same of the records that the player's own location stores, whether or not they are on the map.
class FindSelfLocationItemsCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto model = ConditionReads::Model<ILocationItemsModel>();
    if (!model) co_return CheckResult{};
    // The records are awaited once and kept in a local list, so every container is judged against
    // the same reading.
    const std::vector<Ref<ILocationItemModel>> records = co_await model->GetLocationItemModels();
    for (const auto& container : _itemContainers) {
      const auto& config = ConfigOf(container, "FindSelfLocationItemsCondition");
      const auto record =
          std::ranges::find_if(records, [&](const auto& each) { return each && each->Uid() == config->Uid(); });
      // Here the stored state of the record is compared, not the active state of an object on the
      // map. As above, the first record with the uid decides.
      if (record == records.end() || !InState(container.RequiredState(), (*record)->State())) co_return CheckResult{};
    }
    co_return CheckResult{.Result = true};
  }

  std::vector<FindLocationItemContainer> _itemContainers;

  STORED(FindSelfLocationItemsCondition, BaseCondition, _itemContainers);
};

// Every item of some configs has gone from the map: a task such as clearing the stones.
class LocationItemRemovedCondition : public BaseCondition, public IQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _locationItemConfigs);
  }

  // True means that nothing is left. With no stones but two logs on the map it is false, and it
  // turns true once the logs are gone too. Null configs are ignored. Without a provider the answer
  // is false, so a map that is not loaded does not pass for a cleared one.
  bool CheckIfItemsExists() const {
    const auto items = ConditionReads::Items();
    return items && std::ranges::none_of(_locationItemConfigs, [&](const auto& config) {
             return config && !items->TryGetLocationItems(config->Uid()).empty();
           });
  }

private:
  // The starting answer is the baseline: if the items were already gone at this point, the first
  // check reports true without a change.
  void OnInitialize() override { _result = CheckIfItemsExists(); }

  Task<CheckResult> OnCheck(bool) override {
    const bool result = CheckIfItemsExists();
    // The comparison must come before _result is overwritten, or no change would ever be seen.
    const bool changes = result != _result;
    _result = result;
    co_return CheckResult{result, changes};
  }

  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  // The answer last given. It is not among the stored fields and is filled by OnInitialize.
  bool _result = false;

  STORED(LocationItemRemovedCondition, BaseCondition, _locationItemConfigs, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs);
};

// One of some items was removed from the map at some time.
class RemovedAnyLocationItemCondition : public BaseCondition {
public:
  // Looks in the removal list of the location the player is in now, so after a move to another
  // place the same ids are sought in another list. The numbers are ids of single items, not uids
  // of configs.
  bool CheckAnyItemRemoved() const {
    const auto locations = LocationUtility::Service();
    const auto location = locations ? locations->TryGetLocationModel(locations->GetCurrentLocationUid()) : nullptr;
    const auto removed = location ? location->TryGetRemovedLocationItemsModel() : nullptr;
    if (!removed) return false;
    const std::vector<uint32_t> ids = removed->ItemIds();
    return std::ranges::any_of(_locationItemIds, [&](uint32_t id) { return Contains(ids, id); });
  }

private:
  // Sets the baseline, so that a removal from before the start is not reported as a change.
  void OnInitialize() override { _result = CheckAnyItemRemoved(); }

  Task<CheckResult> OnCheck(bool) override {
    const bool result = CheckAnyItemRemoved();
    const bool changes = result != _result;
    _result = result;
    co_return CheckResult{result, changes};
  }

  std::vector<uint32_t> _locationItemIds;
  bool _result = false;

  STORED(RemovedAnyLocationItemCondition, BaseCondition, _locationItemIds);
};

// An item of a config is being dragged in build mode. Only drags that begin while the condition listens are seen.
class LocationItemMovingCondition : public BaseCondition {
  void OnInitialize() override {
    // Both subscriptions are given this object and its handlers, so they must not outlive it.
    // OnRelease lets go of them.
    _beginDisposable = Message::LocationItem::Placing::Prepare::Subscribe(this, &LocationItemMovingCondition::OnBegin);
    _endDisposable = Message::LocationItem::Placing::End::Subscribe(this, &LocationItemMovingCondition::OnEnd);
  }

  void OnRelease() override {
    BaseCondition::OnRelease();
    _beginDisposable = {};
    _endDisposable = {};
  }

  // A message may come without a controller, or with one that has no config; both count as
  // somebody else's drag.
  bool IsOurs(const Ref<IPlaceLocationItemController>& controller) const {
    return controller && controller->LocationItemConfig() && controller->LocationItemConfig()->Uid() == _uid;
  }
  void OnBegin(const Message::LocationItem::Placing::Prepare& message) {
    if (IsOurs(message.PlaceLocationItem)) _isMoving = true;
  }
  // The end of another item's drag leaves the flag alone. It is a flag and not a count, so one
  // matching end clears it.
  void OnEnd(const Message::LocationItem::Placing::End& message) {
    if (IsOurs(message.PlaceLocationItem)) _isMoving = false;
  }

  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = _isMoving}; }

  // The uid of a config, so that dragging one item of that config is as good as dragging another.
  std::string _uid;
  Subscription _beginDisposable;
  Subscription _endDisposable;
  bool _isMoving = false;

  STORED(LocationItemMovingCondition, BaseCondition, _uid);
};

// A look can be offered for an item that stands on the map.
class HasSkinsForLocationItemCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto skins = SkinUtility::GetAvailableOverrideSkins();
    const auto items = ConditionReads::Items();
    if (skins.empty() || !items) co_return CheckResult{};
    // The emptiness test above makes front() valid. The group of the first skin serves as the uid
    // under which the item is looked up.
    const LocationItems found = items->TryGetLocationItems(skins.front().Group);
    co_return CheckResult{.Result = !found.empty() && Alive(found.front())};
  }

  STORED(HasSkinsForLocationItemCondition, BaseCondition);
};

// The selected item of the map is of some configs.
class SelectedLocationItemCondition : public LocationItemCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    const auto selected = interaction ? interaction->SelectedView() : nullptr;
    const auto object = selected ? selected->GetLocationObject() : nullptr;
    // The object is tested first, so with no selection the answer is no even when the list of
    // configs is empty. With a selection an empty list accepts every object.
    co_return CheckResult{.Result = object && CheckLocationItemConfigs(object->Uid())};
  }

  STORED(SelectedLocationItemCondition, LocationItemCondition);
};

REGISTER_STORED(LocationItemCondition);
REGISTER_STORED(FindLocationItemsCondition);
REGISTER_STORED(FindSelfLocationItemsCondition);
REGISTER_STORED(LocationItemRemovedCondition);
REGISTER_STORED(RemovedAnyLocationItemCondition);
REGISTER_STORED(LocationItemMovingCondition);
REGISTER_STORED(HasSkinsForLocationItemCondition);
REGISTER_STORED(SelectedLocationItemCondition);

}  // namespace Tidewell
