#include <cstdlib>

#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumables_model_extensions.h"
#include "game/economy/insects/house/insect_house_state_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/narrative/conditions/compendium_task_condition.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/player/i_consumables_model.h"

namespace Tidewell {

// How many of some goods the player holds, within bounds: the usual task of gathering goods. Both counters of goods
// are this, and differ only in where they count.
class BaseConsumableCountCondition : public CompendiumTaskCondition,
                                     public virtual ICountProvidingCondition,
                                     public virtual IQuestContractDescription,
                                     public virtual ILensNotFoundQuestDescription {
public:
  uint32_t Count() const override { return static_cast<uint32_t>(std::abs(int64_t{Sum()})); }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    if (IsBlank(_indicatingLocationItemsState)) return _indicatingLocationItemConfigs;
    return ConfigsWithItemsIn(_indicatingLocationItemConfigs, _indicatingLocationItemsState, true);
  }
  std::string IndicatingLocationItemsState() const override { return _indicatingLocationItemsState; }
  std::string CountText() const override {
    if (IsCompleted()) return QuestUtility::GetCountText(_minCount, _minCount);
    return QuestUtility::GetCountText(int64_t{ShownSum()} * _counterMultiplier,
                                      int64_t{_minCount} * _counterMultiplier);
  }
  bool ShowCounter() const override { return _minCount > 1; }

  std::vector<std::string> IndicatingLocationItemsKinds() const override { return _indicatingLocationItemsKinds; }
  bool ShowLensOnItemsWithContract() const override { return _showLensOnItemsWithContract; }
  std::string LensContractTypeID() const override { return _lensContractTypeID; }
  std::vector<std::string> LensContractStates() const override { return _lensContractStates; }
  // Goods that no item in sight gives, as on an island whose rocks are all broken, are said to be so at a lens tap.
  Ref<IAction> CantFindLensItemAction() const override { return _cantFindLensItemAction; }

protected:
  // The locations whose held counts are summed. The current location's take in the town's where the environment asks
  // for them.
  virtual ConsumablesModelExtensions::LocationUids SourceLocations() const {
    return ConsumablesModelExtensions::CurrentLocationUids();
  }

private:
  // Each listed good counts once, however often the list names it, from each location that holds it. Only the listed
  // goods are read: a task checks at every raise, and a town holds many more.
  int Sum() const {
    const auto model = ConditionReads::Model<IConsumablesModel>();
    if (!model) return 0;
    const ConsumablesModelExtensions::LocationUids locations = SourceLocations();
    int sum = 0;
    for (size_t index = 0; index < _consumableConfigs.size(); ++index) {
      const auto& config = _consumableConfigs[index];
      if (!config || std::any_of(_consumableConfigs.begin(), _consumableConfigs.begin() + index,
                                 [&](const auto& earlier) { return earlier && earlier->Uid() == config->Uid(); }))
        continue;
      for (const std::string& location : locations)
        sum += model->TryGetConsumableCount(location, config->Uid()).value_or(0);
    }
    return sum;
  }

  // With `_cropCounterByLimit` a sum between the bounds shows as the nearer of them.
  int64_t ShownSum() const {
    const int64_t sum = Sum();
    if (!_cropCounterByLimit || sum <= _minCount || sum >= _maxCount) return sum;
    return sum - _minCount < _maxCount - sum ? int64_t{_minCount} : int64_t{_maxCount};
  }

  Task<CheckResult> OnCheck(bool) override {
    const int64_t sum = Sum();
    return Answered({.Result = _minCount <= sum && sum <= _maxCount});
  }

  std::vector<Ref<ConsumableConfig>> _consumableConfigs;
  uint32_t _minCount = 0;
  uint32_t _maxCount = UINT32_MAX;
  uint32_t _counterMultiplier = 1;
  bool _cropCounterByLimit = false;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _indicatingLocationItemsState;
  std::vector<std::string> _indicatingLocationItemsKinds;
  bool _showLensOnItemsWithContract = false;
  std::string _lensContractTypeID;
  std::vector<std::string> _lensContractStates;
  Ref<IAction> _cantFindLensItemAction;

  STORED(BaseConsumableCountCondition, CompendiumTaskCondition, _consumableConfigs, _minCount, _maxCount,
         _counterMultiplier, _cropCounterByLimit, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs, _indicatingLocationItemsState, _indicatingLocationItemsKinds,
         _showLensOnItemsWithContract, _lensContractTypeID, _lensContractStates, _cantFindLensItemAction);
};

// Counts where the player is, or with `_townConsumables` in the town wherever the player is.
class ConsumableCountCondition final : public BaseConsumableCountCondition {
  ConsumablesModelExtensions::LocationUids SourceLocations() const override {
    if (!_townConsumables) return BaseConsumableCountCondition::SourceLocations();
    ConsumablesModelExtensions::LocationUids town;
    town.Add(Global::TOWN_LOCATION_UID);
    return town;
  }

  bool _townConsumables = false;

  STORED(ConsumableCountCondition, BaseConsumableCountCondition, _townConsumables);
};

// Counts where the player is.
class ConsumableCountFromAllCondition final : public BaseConsumableCountCondition {
  STORED(ConsumableCountFromAllCondition, BaseConsumableCountCondition);
};

// The insects of an insect house reach a number. Its shop pointer asks for one more house once those there are full.
class InsectCountCondition : public BaseCondition, public virtual IShopItemQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override { return QuestUtility::GetCountText(InsectCount(), _requiredCount); }
  std::string ShopItemUid() const override { return _shopItemUid; }

  uint32_t MinCount() const override {
    const auto stateConfigs = _insectHouse ? _insectHouse->GetStateConfigs<InsectHouseStateConfig>()
                                           : std::vector<Ref<InsectHouseStateConfig>>{};
    if (stateConfigs.empty()) {
      Log::Error("Insect house state config is not found: " + (_insectHouse ? _insectHouse->Uid() : ""));
      return static_cast<uint32_t>(_requiredCount);
    }
    const auto items = ConditionReads::Items();
    const auto houses = static_cast<int64_t>(items ? items->TryGetLocationItems(_insectHouse->Uid()).size() : 0);
    return static_cast<uint32_t>(InsectCount() >= houses * stateConfigs.front()->MaxInsect() ? houses + 1 : houses);
  }

private:
  int64_t InsectCount() const {
    const auto items = ConditionReads::Items();
    if (!items || !_insectHouse) return 0;
    const LocationItems houses = items->TryGetLocationItems(_insectHouse->Uid());
    return houses.empty() || !houses.front()->Model() ? 0 : houses.front()->Model()->Insects();
  }

  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = InsectCount() >= _requiredCount}; }

  Ref<BaseLocationItemConfig> _insectHouse;
  int _requiredCount = 0;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::string _shopItemUid;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;

  STORED(InsectCountCondition, BaseCondition, _insectHouse, _requiredCount, _iconConfig, _descriptionLocalizationKey,
         _shopItemUid, _indicatingLocationItemConfigs);
};

REGISTER_STORED(BaseConsumableCountCondition);
REGISTER_STORED(ConsumableCountCondition);
REGISTER_STORED(ConsumableCountFromAllCondition);
REGISTER_STORED(InsectCountCondition);

}  // namespace Tidewell
