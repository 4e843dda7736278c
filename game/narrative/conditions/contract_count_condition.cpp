#include "game/core/bus/base_message.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// Enough contracts of one config run, wait to be collected, or have been collected from items of one config: the task
// of sowing, or of setting a factory to work. What was collected is stored with the quest, so that a harvest after
// sowing, or a restart, takes nothing back.
class ContractCountCondition : public BaseCondition, public virtual IShopItemQuestDescription {
public:
  std::string SerializeUid() const override { return "collected_count"; }

  int GetCount() const {
    const auto items = ConditionReads::Items();
    if (!items || !_locationItemConfig || !_contractConfig) return 0;
    int count = 0;
    for (const auto& item : items->TryGetLocationItems(_locationItemConfig->Uid()))
      if (item && item->Model())
        for (const auto& contract : item->Model()->Contracts())
          if (contract && contract->Id == _contractConfig->Uid() &&
              (contract->IsProcessing() || contract->IsCompleted()))
            ++count;
    return count;
  }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override {
    return QuestUtility::GetCountText(int64_t{GetCount()} + _contractsCollected, _count);
  }
  bool ShowCounter() const override { return _count > 1; }
  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return static_cast<uint32_t>(_count); }

  bool TrySerialize(Json& output) const override {
    if (!BaseCondition::TrySerialize(output)) return false;
    output.Set(SerializeUid(), _contractsCollected);
    return true;
  }

  bool TryDeserialize(const Json& input) override {
    if (!BaseCondition::TryDeserialize(input)) return false;
    if (const Json* stored = input.Find(SerializeUid()); stored && stored->IsInteger()) {
      _contractsCollected = stored->As<int>();
      _checkedCollected = _contractsCollected;
    }
    return true;
  }

private:
  void OnInitialize() override {
    // Before the triggers of the host, so that a collection is counted when the host checks.
    _disposable = Message::Contract::Collected::Subscribe(this, &ContractCountCondition::OnMessage, 1000);
  }

  void OnMessage(const Message::Contract::Collected& message) {
    if (_locationItemConfig && _contractConfig && message.LocationItemModel && message.ContractConfig &&
        message.LocationItemModel->Uid() == _locationItemConfig->Uid() &&
        message.ContractConfig->Uid() == _contractConfig->Uid())
      ++_contractsCollected;
  }

  // A collection since the last active check is progress that ought to be stored; a passive look leaves it to be
  // reported by that check.
  Task<CheckResult> OnCheck(bool passive) override {
    const bool holds = GetCount() + _contractsCollected >= _count;
    if (passive) co_return CheckResult{.Result = holds};
    const bool collectedMore = _contractsCollected > _checkedCollected;
    _checkedCollected = _contractsCollected;
    co_return CheckResult{holds, collectedMore};
  }

  void OnRelease() override {
    BaseCondition::OnRelease();
    _disposable = {};
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ContractConfig> _contractConfig;
  int _count = 0;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _shopItemUid;

  Subscription _disposable;
  int _contractsCollected = 0;
  int _checkedCollected = 0;

  STORED(ContractCountCondition, BaseCondition, _locationItemConfig, _contractConfig, _count, _iconConfig,
         _descriptionLocalizationKey, _indicatingLocationItemConfigs, _shopItemUid);
};

REGISTER_STORED(ContractCountCondition);

}  // namespace Tidewell
