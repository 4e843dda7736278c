/*
 * Reports the player's movement between locations and the changes to the items standing on them.
 * In the location provider most handlers look up the location's data by uid and pass it to
 * SendLocationEvent, which writes a common head from the model and then the fields that belong to
 * the subtype. Removed items and the opened map skip that path, as they need no location data. The
 * building provider listens to item messages instead and funnels them into SendBuildingEvent. Both
 * read the location service of their common base, and a removal in the town reaches both.
 */
#include <functional>

#include "game/analytics/analytics_service.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/analytics/events/analytics_event_utility.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/interface/location_switch_popup.h"
#include "game/location/lifecycle/event_handler_type.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/lifecycle/location_type.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

// An empty text counts as blank, because no character is found and the search returns npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Lets OnRun cope with a missing config: the uid is then empty instead of a null being read.
std::string UidOf(const Ref<ItemConsumableConfig>& config) { return config ? config->Uid() : std::string(); }

}  // namespace

// Going to and from locations and what happens around it: the first entry, running dry, finishing, the map, the
// islands' icons and loads, coming home to the town, and every item taken off a map.
class LocationAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  // The uids must be known before the base run, since SendLocationEvent uses them both to ask for
  // the count and as the key under which it is sent.
  Task<> OnRun() override {
    _energyUid = UidOf(Global::Config::Consumable::GetEnergyConfig());
    _oxygenUid = UidOf(Global::Config::Consumable::GetOxygenConfig());
    co_await LocationAwareAnalyticsDataProvider::OnRun();
  }

  // The base is released before the uid is cleared, so a handler still live during that release
  // finds the uid in place.
  void OnRelease() override {
    LocationAwareAnalyticsDataProvider::OnRelease();
    _energyUid.clear();
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // Entering and leaving come through one message; OnTransition sorts them out.
    subscriptions.push_back(On<Message::Location::Transition>(
        [this](const auto& message) { OnTransition(message.LocationUid, message.TransitionType); }));
    subscriptions.push_back(On<Message::Location::Completed>([this](const auto& message) {
      // A message without a description config gives an empty uid, and the lookup below decides
      // whether there is any data for it.
      const std::string uid = message.DescriptionConfig ? message.DescriptionConfig->LocationUid() : "";
      const auto data = _locationService->TryGetLocationData(uid);
      if (!data) return Log::Error("LocationAnalyticsDataProvider (Completed: Couldn't get location data: " + uid);
      SendLocationEvent(_finishedSubtype, *data);
    }));
    subscriptions.push_back(On<Message::Location::OutOfEnergy>([this](const auto&) {
      // This message is used without a uid of its own: the location that ran dry is taken to be
      // the current one at the time of handling.
      const std::string uid = _locationService->GetCurrentLocationUid();
      const auto data = _locationService->TryGetLocationData(uid);
      if (!data) return Log::Error("LocationAnalyticsDataProvider (OutOfEnergy) Couldn't get location data: " + uid);
      SendLocationEvent(_outOfEnergySubtype, *data);
    }));
    subscriptions.push_back(On<Message::Location::FirstLaunch>([this](const auto& message) {
      const auto data = _locationService->TryGetLocationData(message.LocationUid);
      if (!data)
        return Log::Error("LocationAnalyticsDataProvider (FirstLaunch) Couldn't get location data: " +
                          message.LocationUid);
      // The town has no first entry to report, but the lookup comes first, so missing data is
      // logged before the type is known.
      if (data->Type != LocationType::Town) SendLocationEvent(_firstEnterSubtype, *data);
    }));
    subscriptions.push_back(On<Message::Ui::Element::Shown>([this](const auto& message) {
      // The message is sent for UI elements in general; the cast lets through the location switch
      // popup, which is the map here.
      if (!As<LocationSwitchPopup>(message.Element)) return;
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _mapOpenSubtype);
      // The qualified name calls the version of KwlAnalyticsDataProvider directly, with no virtual
      // dispatch and no lookup in the classes between.
      KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
    }));
    // Missing data is passed over without a log entry here and in the next two handlers, unlike in
    // the three above.
    subscriptions.push_back(On<Message::Location::Event::IconClicked>([this](const auto& message) {
      if (const auto data = _locationService->TryGetLocationData(message.LocationUid))
        SendLocationEvent(_locationIconClickSubtype, *data);
    }));
    subscriptions.push_back(On<Message::Location::Event::LoadComplete>([this](const auto& message) {
      const auto data = _locationService->TryGetLocationData(message.LocationUid);
      // Loads of other kinds, such as those that IsEventOrExpedition does not accept, are not
      // reported.
      if (data && IsEventOrExpedition(data->Type)) SendLocationEvent(_loadCompleteSubtype, *data);
    }));
    subscriptions.push_back(On<Message::Location::Switched>([this](const auto& message) {
      // Coming home: reported with the town's data.
      if (message.LocationUid == message.PreviousLocationUid) return;
      const auto data = _locationService->TryGetLocationData(message.LocationUid);
      if (!data) return;
      // The check looks at the location being entered: going from an expedition to the town sends
      // "open_farm", while going from the town to an expedition sends nothing.
      SendLocationEvent(_openFarmSubtype, *data,
                        [](const LocationData& town) { return town.Type == LocationType::Town; });
    }));
    subscriptions.push_back(On<Message::LocationItem::Removed>([this](const auto& message) {
      // One event per item, so a message with five items that have models sends five. The text
      // "item_removed" goes in as the first argument of SendEvent and not under SUBTYPE_KEY.
      for (const auto& item : message.Items) {
        if (!item.LocationItemModel) continue;
        AnalyticsParameters parameters;
        parameters.Add(_columnKey, static_cast<int32_t>(item.LocationItemModel->Column()));
        parameters.Add(_rowKey, static_cast<int32_t>(item.LocationItemModel->Row()));
        parameters.Add(_itemUidKey, item.LocationItemModel->Uid());
        KwlAnalyticsDataProvider::SendEvent(_itemRemovedSubtype, std::move(parameters));
      }
    }));
    return subscriptions;
  }

  // Entering a place other than the town sends two events in a fixed order, "enter" and then
  // "start"; entering the town sends "enter" alone, and leaving sends "exit". A load has no
  // subtype and ends before the lookup.
  void OnTransition(const std::string& uid, LocationStateTransition transition) {
    const std::string subtype = GetSubtype(transition);
    if (subtype.empty()) return;
    const auto data = _locationService->TryGetLocationData(uid);
    if (!data) return;
    SendLocationEvent(subtype, *data);
    if (transition == LocationStateTransition::Enter && data->Type != LocationType::Town)
      SendLocationEvent(_startSubtype, *data);
  }

  // An empty result means that the transition is not reported, and OnTransition relies on that.
  // Load and values without a case both end there.
  std::string GetSubtype(LocationStateTransition transition) const {
    switch (transition) {
      case LocationStateTransition::Enter:
        return _enterSubtype;
      case LocationStateTransition::Exit:
        return _exitSubtype;
      case LocationStateTransition::Load:
        break;
    }
    return {};
  }

  // Sends only if the check accepts the data. The check is called without a test, and an empty
  // std::function would throw std::bad_function_call.
  void SendLocationEvent(const std::string& subtype, const LocationData& data,
                         const std::function<bool(const LocationData&)>& check) {
    if (check(data)) SendLocationEvent(subtype, data);
  }

  // Writes the common fields first, then those of the subtype. The branches compare the subtype's
  // text with the fields below, so these texts must stay distinct: if two were equal, the earlier
  // branch would serve both. Subtypes without a branch, such as "start" or "out_of_energy", get
  // the common fields alone.
  void SendLocationEvent(const std::string& subtype, const LocationData& data) {
    const Ref<ILocationModel>& model = data.LocationModel;
    // Everything below is read from the model, so data without one is refused before any parameter
    // is written.
    if (!model) throw Error("location data without its model");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_locationVersionKey, static_cast<int32_t>(std::max(model->Version(), 0)));
    if (const std::string mapUid = model->MapUid(); !mapUid.empty()) parameters.Add(_subLocationIdKey, mapUid);
    if (!model->Uid().empty()) parameters.Add(_locationUidKey, model->Uid());
    // An id made of whitespace alone is dropped as well, while the two uids above are tested only
    // for being empty.
    if (const std::string id = model->Id(); !IsBlank(id)) parameters.Add(_eventIdKey, id);
    if (const auto handler = model->HandlerType())
      parameters.Add(_handlerTypeKey, EventHandlerTypeConverter::ToString(handler));
    // Totals of earned coins and spent energy are sent with the finish, when they cover the whole
    // stay.
    if (subtype == _finishedSubtype) {
      parameters.Add(_coinsRewardKey, static_cast<int32_t>(model->EarnedCoins()));
      parameters.Add(_energySpentKey, static_cast<int32_t>(model->SpentEnergy()));
    } else if (subtype == _firstEnterSubtype) {
      parameters.Add(_timeKey, AnalyticsEventUtility::TimestampText(model->StartedTime()));
    } else if (subtype == _enterSubtype) {
      // The key is the energy's own uid and the value is the count that the player holds at this
      // moment, not what the location used. Leaving sends the same pair, so the two events can be
      // compared.
      parameters.Add(_energyUid, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(_energyUid)));
    } else if (subtype == _exitSubtype) {
      // Each of the three cohort texts is optional and is left out on its own when empty.
      if (!model->ComplexityEnergy().empty()) parameters.Add("cohort_energy", model->ComplexityEnergy());
      if (!model->ComplexityPayment().empty()) parameters.Add("cohort_payments", model->ComplexityPayment());
      if (!model->ComplexityFinal().empty()) parameters.Add("cohort_final", model->ComplexityFinal());
      parameters.Add(_energyUid, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(_energyUid)));
    }
    // Stands outside the chain above, so every subtype of an underwater location carries the
    // oxygen count, in addition to the subtype's own fields.
    if (data.Type == LocationType::UnderWater)
      parameters.Add(_oxygenUid, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(_oxygenUid)));
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  std::string _startSubtype = "start";
  std::string _mapOpenSubtype = "map_open";
  std::string _enterSubtype = "enter";
  std::string _exitSubtype = "exit";
  std::string _finishedSubtype = "finished";
  std::string _outOfEnergySubtype = "out_of_energy";
  std::string _firstEnterSubtype = "first_enter";
  std::string _locationIconClickSubtype = "location_icon_click";
  std::string _loadCompleteSubtype = "load_complete";
  std::string _itemRemovedSubtype = "item_removed";
  std::string _openFarmSubtype = "open_farm";
  std::string _locationUidKey = "locationUID";
  std::string _eventIdKey = "event_id";
  std::string _handlerTypeKey = "handler_type";
  std::string _locationVersionKey = "loc_version";
  std::string _subLocationIdKey = "sublocation_id";
  std::string _timeKey = "time";
  std::string _coinsRewardKey = "coins_reward";
  std::string _energySpentKey = "energy_spent";
  std::string _columnKey = "col";
  std::string _rowKey = "row";
  std::string _itemUidKey = "itemUID";
  // These two are not listed in STORED: OnRun derives them from the consumable configs on each
  // run.
  std::string _energyUid;
  std::string _oxygenUid;

  STORED(LocationAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _startSubtype, _mapOpenSubtype,
         _enterSubtype, _exitSubtype, _finishedSubtype, _outOfEnergySubtype, _firstEnterSubtype,
         _locationIconClickSubtype, _loadCompleteSubtype, _itemRemovedSubtype, _openFarmSubtype, _locationUidKey,
         _eventIdKey, _handlerTypeKey, _locationVersionKey, _subLocationIdKey, _timeKey, _coinsRewardKey,
         _energySpentKey, _columnKey, _rowKey, _itemUidKey);
};

// Buildings placed, moved and removed in the town, and animals and insects bought for their houses.
class BuildingAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // Items are removed in other locations too, so this handler goes on only if the current
    // location has the town's uid. A missing config on either side counts as not being in the
    // town.
    subscriptions.push_back(On<Message::LocationItem::Removed>([this](const auto& message) {
      const Ref<ILocationConfig> current = _locationService->GetCurrentLocationConfig();
      const Ref<ILocationConfig> town = Global::Config::TownLocation();
      if (!current || !town || current->Uid() != town->Uid()) return;
      // An item that lacks its object or its model still sends an event; the part that cannot be
      // read is passed as empty and left out by SendBuildingEvent.
      for (const auto& item : message.Items)
        SendBuildingEvent(_removeSubtype, item.LocationItem ? item.LocationItem->LocationItemKind() : std::string(),
                          item.LocationItemModel ? item.LocationItemModel->Uid() : std::string());
    }));
    subscriptions.push_back(On<Message::LocationItem::Moved>([this](const auto& message) {
      // Choosing between the model and nullptr yields a temporary, and binding it to a const
      // reference keeps it alive to the end of the handler.
      const auto& model = message.LocationItem ? message.LocationItem->Model() : nullptr;
      SendBuildingEvent(_replaceSubtype, message.LocationItemKind, model ? model->Uid() : std::string());
    }));
    // Placing is reported from the message that comes before preparation. The kind and the model
    // are taken from the message itself, so the handler does not need the item object.
    subscriptions.push_back(On<Message::LocationItem::BeforePrepare>([this](const auto& message) {
      SendBuildingEvent(_placedSubtype, message.LocationItemKind,
                        message.LocationItemModel ? message.LocationItemModel->Uid() : std::string());
    }));
    subscriptions.push_back(On<Message::LocationItem::AnimalAdded>([this](const auto& message) {
      // The model is that of the house, and a count of insects above 0 makes the purchase an
      // insect. Without a model it counts as an animal. The event then has "insect" or "animal" as
      // the building type and the animal's uid as the building.
      const bool insects = message.LocationItemModel && message.LocationItemModel->Insects() > 0;
      SendBuildingEvent(_animalBoughtSubtype, insects ? _insectValue : _animalValue, message.AnimalUid);
    }));
    return subscriptions;
  }

  // Both texts may be empty, which drops their key, so callers can pass an empty string for
  // whatever they could not find. The subtype is always written.
  void SendBuildingEvent(const std::string& subtype, const std::string& buildingType, const std::string& building) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    if (!buildingType.empty()) parameters.Add("building_type", buildingType);
    if (!building.empty()) parameters.Add("building", building);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  std::string _animalBoughtSubtype = "animal_bought";
  std::string _placedSubtype = "placed";
  std::string _removeSubtype = "remove";
  std::string _replaceSubtype = "replace";
  std::string _animalValue = "animal";
  std::string _insectValue = "insect";

  STORED(BuildingAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _animalBoughtSubtype, _placedSubtype,
         _removeSubtype, _replaceSubtype, _animalValue, _insectValue);
};

REGISTER_STORED(LocationAnalyticsDataProvider);
REGISTER_STORED(BuildingAnalyticsDataProvider);

}  // namespace Tidewell
