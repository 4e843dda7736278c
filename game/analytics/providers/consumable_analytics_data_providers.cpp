/*
 * Reports changes of currencies and of items as analytics events, with one provider for each kind.
 * The currency provider picks an "earn" or "spent" event by the sign of the amount, then passes
 * one parameter set by move through a chain of coroutines, since finding the quest behind a loss
 * needs awaited calls. The item provider has nothing to await and sends its event straight from
 * the handler. Both read a container carried by a state message and leave out most optional texts
 * when they are empty.
 */
#include <cstdlib>

#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_type.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_state.h"
#include "game/profile/state/state_messages.h"

namespace Tidewell {
namespace {

// True for an empty text as well, since the search then finds nothing and returns npos; " a" gives
// position 1 and so false.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

}  // namespace

// Every gain and loss of a currency: where it happened, the diamonds' split, why, and for a loss away from the town
// the panel quest that the player is working on.
class ConsumableAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  // Both fields are set before the base OnRun is awaited, so whatever the base run starts already
  // finds them filled.
  Task<> OnRun() override {
    _questsService = co_await Session::Service::RunAndGet<IQuestsService>();
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    co_await LocationAwareAnalyticsDataProvider::OnRun();
  }

  // Runs in the reverse order of OnRun: the base is released first, and the references it may
  // still need are dropped after that.
  void OnRelease() override {
    LocationAwareAnalyticsDataProvider::OnRelease();
    _questsService = nullptr;
    _diamondConfig = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(
        On<Message::State::ConsumableSet>([this](const auto& message) { OnMessage(message.DataContainer); }));
    return subscriptions;
  }

  // A change of 0 is neither gain nor loss and sends nothing. The coroutine is started and not
  // awaited, so the handler returns while a quest lookup may still be pending.
  void OnMessage(const ConsumableSetContainer& container) {
    if (container.Amount == 0) return;
    Guarded(Send(container)).Forget();
  }

  // The container is taken by value on purpose: the coroutine keeps its own copy, while a
  // reference to the message's data could dangle after the first suspension. An amount of -30
  // becomes the event "spent" with "spent_amount" 30; the sign lives on in the event and key names
  // only.
  Task<> Send(ConsumableSetContainer container) {
    const bool isLoss = container.Amount < 0;
    const std::string eventId = isLoss ? _spentEventId : _earnEventId;
    AnalyticsParameters parameters;
    parameters.Add(isLoss ? _spentAmountKey : _earnAmountKey, static_cast<int32_t>(std::abs(container.Amount)));
    // A negative version is reported as 0.
    parameters.Add(_locationVersionKey, static_cast<int32_t>(std::max(container.LocationVersion, 0)));
    parameters = co_await WriteAdditionalParameters(container, std::move(parameters),
                                                    isLoss ? _spentTypeKey : _earnTypeKey, isLoss);
    SendEvent(eventId, std::move(parameters));
  }

  // Writes what does not need a wait: the diamonds' split where the container has it, the
  // location, the type and the new value. The type key comes from Send, as "earn_type" or
  // "spent_type".
  Task<AnalyticsParameters> WriteAdditionalParameters(ConsumableSetContainer container, AnalyticsParameters parameters,
                                                      std::string typeKey, bool isLoss) {
    if (container.FreeDiamonds) parameters.Add(_freeDiamondsKey, static_cast<int32_t>(*container.FreeDiamonds));
    if (container.BoughtDiamonds) parameters.Add(_boughtDiamondsKey, static_cast<int32_t>(*container.BoughtDiamonds));
    const Ref<ILocationConfig>& current = _locationService->GetLocationConfig();
    parameters.Add(_locationUidKey, current ? current->Uid() : std::string("Not found active location"));
    // Diamonds are reported as "gems" in place of their config uid. Without a diamond config
    // nothing matches, and the type goes out as it came.
    const bool isDiamond = _diamondConfig && container.ChangeType == _diamondConfig->Uid();
    parameters.Add(typeKey, isDiamond ? _diamondReplace : container.ChangeType);
    if (!container.SublocationId.empty()) parameters.Add(_sublocationIdKey, container.SublocationId);
    parameters.Add(_valueKey, static_cast<int32_t>(container.Value));
    co_return co_await WriteChangeData(std::move(container), std::move(parameters), isLoss);
  }

  // Adds the reason and the quest or item, and hands the finished set back up to Send. The
  // location config is held here by its own reference, not by a borrowed one as in the caller,
  // because the loop below suspends and the current location may change meanwhile.
  Task<AnalyticsParameters> WriteChangeData(ConsumableSetContainer container, AnalyticsParameters parameters,
                                            bool isLoss) {
    parameters.Add(SUBTYPE_KEY, container.Subtype);
    const bool isQuestChange = container.ChangeType == "quest";
    // Away from the town a loss names the first started quest of the panel. The walk goes over the quests as they
    // were when it began; between locations there is no location type to tell, and so no quest.
    const Ref<ILocationConfig> current = _locationService->GetLocationConfig();
    if (isLoss && current && current->GetLocationType() != LocationType::Town) {
      const std::vector<Ref<IQuest>> quests = _questsService->Quests();
      for (const Ref<IQuest>& quest : quests) {
        const std::optional<QuestState> state = co_await _questsService->GetQuestState(quest->Uid());
        // An empty optional also differs from Started, so a quest without a known state is
        // skipped.
        if (state != QuestState::Started || !quest->ShowInPanel()) continue;
        parameters.Add(_questId, quest->Uid());
        // Returning here keeps a second "quest_id" from being added below. Say quest A is started
        // and shown in the panel during an expedition: a "quest" loss with item B reports A and
        // drops B, while a loss of another type reports A and then B under "item".
        if (isQuestChange) co_return parameters;
        break;
      }
    }
    // Reached by gains, by losses in the town, by losses with no matching quest and by losses of
    // other types. For a "quest" change the item is itself the quest, so it takes the quest key.
    if (!container.Item.empty()) parameters.Add(isQuestChange ? _questId : _itemKey, container.Item);
    co_return parameters;
  }

  std::string _earnEventId = "earn";
  std::string _spentEventId = "spent";
  std::string _earnTypeKey = "earn_type";
  std::string _spentTypeKey = "spent_type";
  std::string _earnAmountKey = "earn_amount";
  std::string _spentAmountKey = "spent_amount";
  std::string _locationUidKey = "locationUID";
  std::string _freeDiamondsKey = "free_diamonds";
  std::string _boughtDiamondsKey = "bought_diamonds";
  std::string _sublocationIdKey = "sublocationID";
  std::string _locationVersionKey = "loc_version";
  std::string _itemKey = "item";
  std::string _questId = "quest_id";
  std::string _valueKey = "value";
  std::string _diamondReplace = "gems";
  // These two are filled by OnRun and cleared by OnRelease, and unlike the texts above they are
  // not listed in STORED.
  Ref<IQuestsService> _questsService;
  Ref<ItemConsumableConfig> _diamondConfig;

  STORED(ConsumableAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _earnEventId, _spentEventId, _earnTypeKey,
         _spentTypeKey, _earnAmountKey, _spentAmountKey, _locationUidKey, _freeDiamondsKey, _boughtDiamondsKey,
         _sublocationIdKey, _locationVersionKey, _itemKey, _questId, _valueKey, _diamondReplace);
};

// Every change of an item's count: the item, its storage, where, and why.
class ItemsAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(
        On<Message::State::ItemsSet>([this](const auto& message) { OnMessage(message.DataContainer); }));
    return subscriptions;
  }

  // The amount keeps its sign here, unlike in the currency events: -3 gives the subtype "spent"
  // with "amount" -3. A change of 0 is not filtered out and counts as "spent", since the test for
  // "earn" is at least 1.
  void OnMessage(const ItemsSetContainer& container) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, container.Amount >= 1 ? _earnSubtype : _spentSubtype);
    parameters.Add(_amountKey, static_cast<int32_t>(container.Amount));
    parameters.Add(_locationVersionKey, static_cast<int32_t>(std::max(container.LocationVersion, 0)));
    parameters.Add(_locationNumberKey, static_cast<int32_t>(container.LocationNumber));
    if (!container.SublocationId.empty()) parameters.Add(_sublocationIdKey, container.SublocationId);
    // A location uid made of whitespace alone is left out too, while the other texts are tested
    // just for being empty.
    if (!IsBlank(container.LocationUid)) parameters.Add(_locationUidKey, container.LocationUid);
    if (!container.Item.empty()) parameters.Add(_itemKey, container.Item);
    // The storage is optional, and its absence drops the key instead of sending a default.
    if (container.Storage) parameters.Add(_storageKey, *container.Storage);
    if (!container.Act.empty()) parameters.Add(_actKey, container.Act);
    if (!container.Object.empty()) parameters.Add(_objectKey, container.Object);
    SendEvent(std::move(parameters));
  }

  std::string _earnSubtype = "earn";
  std::string _spentSubtype = "spent";
  std::string _itemKey = "item";
  std::string _actKey = "act";
  std::string _objectKey = "object";
  std::string _amountKey = "amount";
  std::string _locationUidKey = "locationUID";
  std::string _sublocationIdKey = "sublocationID";
  std::string _locationVersionKey = "loc_version";
  std::string _locationNumberKey = "loc_num";
  std::string _storageKey = "storage";

  STORED(ItemsAnalyticsDataProvider, KwlAnalyticsDataProvider, _earnSubtype, _spentSubtype, _itemKey, _actKey,
         _objectKey, _amountKey, _locationUidKey, _sublocationIdKey, _locationVersionKey, _locationNumberKey,
         _storageKey);
};

REGISTER_STORED(ConsumableAnalyticsDataProvider);
REGISTER_STORED(ItemsAnalyticsDataProvider);

}  // namespace Tidewell
