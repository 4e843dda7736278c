/*
 * Reports building jobs, boosters and the cafeteria to analytics, turning each game message into
 * one or more sets of parameters. Production messages pass through a single sender that checks its
 * input, works out the kind of building and lets the step of the job decide the extra parameters.
 * Booster messages feed two senders, one for the booster itself and one for its effect, and a
 * single activation uses both. Cafeteria messages map one to one onto events. Bad input is treated
 * differently: the production code logs it, while a booster message that should bring a config
 * throws without one.
 */
#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// The steps of a job on a building: started with what it cost, finished and taken with what it gave, sped up.
class ProductionAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Contract::ProductionEvent>([this](const auto& message) {
      SendProductionEvent(message.EventType, message.LocationItemModel, message.ContractConfig,
                          message.AttachmentContainer);
    }));
    return subscriptions;
  }

  // The checks run before anything is built, so a missing model, contract config or current
  // location config is logged and no event goes out. Trouble further on, in the building type or
  // the extra parameters, is logged too but does not stop the event.
  void SendProductionEvent(ProductionEventType type, const Ref<ILocationItemModel>& itemModel,
                           const Ref<ContractConfig>& contractConfig, const Ref<AttachmentContainer>& attachments) {
    if (!itemModel) return Log::Error("ProductionAnalyticsDataProvider: location item model is null!");
    if (!contractConfig) return Log::Error("ProductionAnalyticsDataProvider: contract config is null!");
    // Read while the message is handled, so the building type follows the location that is current
    // at that moment, not one named by the message.
    const Ref<ILocationConfig> locationConfig = _locationService->GetCurrentLocationConfig();
    if (!locationConfig) return Log::Error("ProductionAnalyticsDataProvider: location config is null!");

    const std::string building = itemModel->Uid();
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, GetSubtype(type));
    parameters.Add("building_type", BuildingType(locationConfig, itemModel, building));
    parameters.Add("building", building);
    parameters.Add(_itemKey, contractConfig->Uid());
    ProcessAdditionalParameters(type, parameters, contractConfig, attachments);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  // On an island its uid; in the town the building's kind.
  static std::string BuildingType(const Ref<ILocationConfig>& locationConfig, const Ref<ILocationItemModel>& itemModel,
                                  const std::string& building) {
    // Locations are compared by uid. Without a town config the current location is treated like an
    // island, and its uid is the answer.
    const Ref<ILocationConfig> town = Global::Config::TownLocation();
    if (!town || locationConfig->Uid() != town->Uid()) return locationConfig->Uid();
    // Only a job in the town gets this far, so an island's job is reported in full even when the
    // session has no items provider. In the town a missing provider leaves building_type empty.
    const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!items) {
      Log::Error("ProductionAnalyticsDataProvider: couldn't get location items provider!");
      return {};
    }
    // The lookup uses the model's ItemId, not the uid that is reported as the building.
    const Ref<ILocationItem> item = items->TryGetLocationItem(itemModel->ItemId());
    const std::string kind = item ? item->LocationItemKind() : std::string();
    // An item that was not found and an item with an empty kind are treated alike: the building's
    // uid stands in. A building with uid bakery_1 and kind bakery gives bakery; without a kind it
    // gives bakery_1.
    return kind.empty() ? building : kind;
  }

  // Adds what depends on the step: the costs for a start, the product's amount for finished and
  // taken, nothing for a speed-up. It reports no failure to its caller, which sends the event
  // whichever branch was left early.
  void ProcessAdditionalParameters(ProductionEventType type, AnalyticsParameters& parameters,
                                   const Ref<ContractConfig>& contractConfig,
                                   const Ref<AttachmentContainer>& messageAttachments) const {
    switch (type) {
      case ProductionEventType::Start: {
        // Counts the costs written, not the costs seen, so a skipped entry leaves no gap. The
        // costs wheat 3, one without a config, milk 2 give resource_1 wheat, amount_1 3,
        // resource_2 milk, amount_2 2.
        int number = 1;
        for (const ConsumableInfo& cost : contractConfig->CostConsumableInfos) {
          if (!cost.ItemConsumableConfig) {
            Log::Error("ProductionAnalyticsDataProvider: consumable info is empty!");
            continue;
          }
          parameters.Add(GetResourceKey(number), cost.ItemConsumableConfig->Uid());
          parameters.Add(GetAmountKey(number), static_cast<int32_t>(cost.Count));
          ++number;
        }
        return;
      }
      case ProductionEventType::Finished:
      case ProductionEventType::Taken: {
        // Attachments that came with the message take precedence; the contract's configured yield
        // is used only when the message has none. If the message holds bread 3 and the config
        // bread 2, the amount sent is 3.
        const Ref<AttachmentContainer> attachments =
            messageAttachments ? messageAttachments : contractConfig->GetAttachmentContainer();
        if (!attachments) return Log::Error("ProductionAnalyticsDataProvider: attachment container is null!");
        // The contract's uid doubles as the uid of its good: an amount is sent only when an
        // attachment's config bears that same uid.
        if (const Ref<IItemConsumableAttachment> product = ProductOf(attachments, contractConfig->Uid()))
          return parameters.Add(_amountKey, static_cast<int32_t>(product->Count()));
        // A job named for no good it yields (a chest, a wild tree's apples) has no amount to tell; one whose own
        // yield names the good but that gave none of it is worth a word.
        const Ref<AttachmentContainer> ownYield = contractConfig->GetAttachmentContainer();
        // The first test skips a second search when the list just searched was the contract's own,
        // and the next keeps a null yield out of ProductOf. The last decides: a contract bread
        // whose yield lists bread, but whose message brought only coins, is warned about, while a
        // contract whose yield never names it stays silent.
        if (attachments != ownYield && ownYield && ProductOf(ownYield, contractConfig->Uid()))
          Log::Warning("FieldState: cannot send analytic: product " + contractConfig->Uid() +
                       " missed in attachment list");
        return;
      }
      // The explicit return keeps a speed-up, which has nothing to add, out of the error below.
      case ProductionEventType::SpeedUp:
        return;
    }
    // An unknown type is logged twice for one event, here and in GetSubtype, and the event goes
    // out with an empty subtype.
    Log::Error(Format("No such production event type: {}", static_cast<int>(type)));
  }

  // Gives the first consumable whose config uid matches and does not add up several stacks of the
  // same good; null means none matched. The container must not be null, which both calls above
  // make sure of first.
  static Ref<IItemConsumableAttachment> ProductOf(const Ref<AttachmentContainer>& attachments, const std::string& uid) {
    for (const Ref<IItemConsumableAttachment>& consumable :
         attachments->GetAttachmentsOf<IItemConsumableAttachment>()) {
      const Ref<ItemConsumableConfig> config = consumable->GetItemConsumableConfig();
      if (config && config->Uid() == uid) return consumable;
    }
    return nullptr;
  }

  // Numbered from 1, by the costs written.
  static std::string GetResourceKey(int number) { return Format("resource_{}", number); }
  // A cost's amount shares its number with the resource, so amount_2 belongs to resource_2. The
  // plain key without a number is kept for the product of a finished or taken job.
  static std::string GetAmountKey(int number) { return Format("amount_{}", number); }

  std::string GetSubtype(ProductionEventType type) const {
    switch (type) {
      case ProductionEventType::Start:
        return _startSubtype;
      case ProductionEventType::Finished:
        return _finishedSubtype;
      case ProductionEventType::Taken:
        return _takenSubtype;
      case ProductionEventType::SpeedUp:
        return _speedupSubtype;
    }
    Log::Error(Format("No such production event type: {}", static_cast<int>(type)));
    return {};
  }

  std::string _startSubtype = "start";
  std::string _finishedSubtype = "finished";
  std::string _takenSubtype = "taken";
  std::string _speedupSubtype = "speedup";
  std::string _itemKey = "item";
  std::string _amountKey = "amount";

  STORED(ProductionAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _startSubtype, _finishedSubtype,
         _takenSubtype, _speedupSubtype, _itemKey, _amountKey);
};

// Boosters received and used, and a temporary one's effect: started, replaced, ended.
class BoosterAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // An activated booster counts as received and used at once, so one message sends three events
    // in this order: received, used, then the effect's start or replacement.
    subscriptions.push_back(On<Message::Booster::Activated>([this](const auto& message) {
      const auto& config = message.BoosterConfig;
      // Checked before the first send, so a message without a config leaves no partial set of
      // events behind.
      if (!config) throw Error("an activated booster without its config");
      // Whole seconds, with a fraction cut off: a booster of 30 minutes gives 1800.
      const int64_t seconds = std::chrono::duration_cast<Seconds>(config->Duration()).count();
      SendBoosterEvent(_receivedSubtype, message.From, config->Uid(), true, seconds);
      SendBoosterEvent(_usedSubtype, message.From, config->Uid(), true, seconds);
      // The effect goes by the booster's kind, while the two events above go by its uid, though
      // both values are sent under the same name key.
      SendEffectEvent(message.Replaced ? _effectReplaceSubtype : _effectStartSubtype, message.From, config->Kind(),
                      message.Effect);
    }));
    subscriptions.push_back(On<Message::Booster::Added>([this](const auto& message) {
      if (!message.BoosterConfig) throw Error("a received booster without its config");
      // The -1 stands for no duration, so the time key is left out, and false makes the duration
      // type instant.
      SendBoosterEvent(_receivedSubtype, message.From, message.BoosterConfig->Uid(), false, -1);
    }));
    subscriptions.push_back(On<Message::Booster::Spent>([this](const auto& message) {
      if (!message.BoosterConfig) throw Error("a used booster without its config");
      // For a spent booster the from key carries the reason for spending, where a received one
      // carries its source.
      SendBoosterEvent(_usedSubtype, message.SpendReason, message.BoosterConfig->Uid(), false, -1);
    }));
    subscriptions.push_back(On<Message::Booster::End>([this](const auto& message) {
      // The message brings the kind itself, so the end is named the same way as the start and the
      // replacement. The reason for ending travels under the from key.
      SendEffectEvent(_effectEndSubtype, ConvertEndReason(message.Reason), message.BoosterKind, message.Effect);
    }));
    return subscriptions;
  }

  void SendBoosterEvent(const std::string& subtype, const std::string& from, const std::string& uid, bool temporary,
                        int64_t duration) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_fromKey, from);
    parameters.Add(_nameKey, uid);
    parameters.Add(_durationTypeKey, temporary ? _temporaryValue : _consumableValue);
    // Only a negative duration is left out; a duration of 0 is still sent as 0.
    if (duration >= 0) parameters.Add(_timeKey, duration);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  // The effect's end is in server seconds, as the effect keeps it.
  void SendEffectEvent(const std::string& subtype, const std::string& from, const std::string& kind,
                       const BoosterEffect& effect) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_fromKey, from);
    parameters.Add(_nameKey, kind);
    parameters.Add(_powerKey, effect.Strength);
    parameters.Add(_endTimeKey, effect.EndTime);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  // Running out is the one reason with a name here. Another value is logged and gives an empty
  // string, and the end event is still sent with an empty from.
  std::string ConvertEndReason(TemporaryBoosterEndReason reason) const {
    if (reason == TemporaryBoosterEndReason::RunOut) return _runOutValue;
    Log::Error(Format("{} Unknown booster end reason: {}", "BoosterAnalyticsDataProvider", static_cast<int>(reason)));
    return {};
  }

  std::string _receivedSubtype = "booster_received";
  std::string _usedSubtype = "booster_used";
  std::string _effectStartSubtype = "booster_effect_start";
  std::string _effectReplaceSubtype = "booster_effect_replace";
  std::string _effectEndSubtype = "booster_effect_end";
  std::string _fromKey = "from";
  std::string _nameKey = "name";
  std::string _durationTypeKey = "duration_type";
  std::string _timeKey = "time";
  std::string _powerKey = "power";
  std::string _endTimeKey = "end_time";
  // Same text as _timeKey in another role: this is a value of duration_type. A half-hour booster
  // carries duration_type time and, under the time key, 1800.
  std::string _temporaryValue = "time";
  std::string _consumableValue = "instant";
  std::string _runOutValue = "timeout";

  STORED(BoosterAnalyticsDataProvider, KwlAnalyticsDataProvider, _receivedSubtype, _usedSubtype, _effectStartSubtype,
         _effectReplaceSubtype, _effectEndSubtype, _fromKey, _nameKey, _durationTypeKey, _timeKey, _powerKey,
         _endTimeKey, _temporaryValue, _consumableValue, _runOutValue);
};

// The cafeteria: opened and closed, an energy order made, energy taken.
class CafeteriaAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // Opening and closing have nothing to tell beyond their subtype, so both ignore the message's
    // content.
    subscriptions.push_back(On<Message::Cafeteria::Open>([this](const auto&) { SendSubtype(_openSubtype); }));
    subscriptions.push_back(On<Message::Cafeteria::Close>([this](const auto&) { SendSubtype(_closeSubtype); }));
    // An order for 20 energy made of 3 apples gives energy_amount 20, a resource naming the apples
    // and resource_amount 3. The keys have no number, as the message names a single ingredient.
    subscriptions.push_back(On<Message::Cafeteria::Create>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _createSubtype);
      parameters.Add(_energyAmountKey, static_cast<int32_t>(message.EnergyAmount));
      parameters.Add(_resourceKey, message.Ingredient);
      parameters.Add(_resourceAmountKey, static_cast<int32_t>(message.IngredientCount));
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Cafeteria::Take>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _takeSubtype);
      // The message's Power goes out under the same key as the energy of a created order, so both
      // events state energy in one field.
      parameters.Add(_energyAmountKey, static_cast<int32_t>(message.Power));
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  void SendSubtype(const std::string& subtype) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    SendEvent(std::move(parameters));
  }

  std::string _openSubtype = "open";
  std::string _closeSubtype = "close";
  std::string _createSubtype = "create";
  std::string _takeSubtype = "take";
  std::string _energyAmountKey = "energy_amount";
  std::string _resourceKey = "resource";
  std::string _resourceAmountKey = "resource_amount";

  STORED(CafeteriaAnalyticsDataProvider, KwlAnalyticsDataProvider, _openSubtype, _closeSubtype, _createSubtype,
         _takeSubtype, _energyAmountKey, _resourceKey, _resourceAmountKey);
};

REGISTER_STORED(ProductionAnalyticsDataProvider);
REGISTER_STORED(BoosterAnalyticsDataProvider);
REGISTER_STORED(CafeteriaAnalyticsDataProvider);

}  // namespace Tidewell
