#pragma once

#include "base/async/task.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/configs/state_values.h"

namespace Tidewell {

class ItemConsumableConfig;

// A building that turns goods into products, through a queue of slots. Each contract has its product's uid.
class FactoryStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const std::string& FlashWorkingStateId() const { return _flashWorkingStateId; }
  const std::string& FlashIdleStateId() const { return _flashIdleStateId; }
  const std::vector<AssetReference>& ContractConfigReferences() const { return _contractConfigReferences; }
  int DefaultSlotsCount() const { return _defaultSlotsCount; }

  // In diamonds, by the number of slots that the factory has. Its length is the most that it can have.
  const std::vector<int>& AdditionalContractSlotsPrices() const { return _additionaContractSlotsPrices; }
  const std::string& BuySlotBoosterUid() const { return _buySlotBoosterUid; }

  bool DisableBuyMissings() const { return _disableBuyMissings; }
  bool ShowLens() const { return _showLens; }
  const std::vector<Ref<ItemConsumableConfig>>& ToolConfigs() const { return _toolConfigs; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& CollectClip() const { return _collectClip; }
  bool AutoCollectWhenReady() const { return _autoCollectWhenReady; }

  // How often one factory may make that product; 0 for no limit.
  Task<int> GetMaxCompletedCountContract(std::string contractUid) const;

private:
  std::vector<AssetUid> GetConfigAssets() const override;

  std::string _flashWorkingStateId = "producing";
  std::string _flashIdleStateId = "idle";
  std::vector<AssetReference> _contractConfigReferences;
  std::vector<MaxCompletedCountContract> _maxCompletedCountContracts;
  int _defaultSlotsCount = 2;
  std::vector<int> _additionaContractSlotsPrices;
  bool _disableBuyMissings = false;
  bool _showLens = false;
  std::string _buySlotBoosterUid = "booster_free_slot";
  std::vector<Ref<ItemConsumableConfig>> _toolConfigs;
  AssetReference _clickClip;
  AssetReference _collectClip;
  bool _autoCollectWhenReady = false;

  STORED(FactoryStateConfig, BaseStateConfig, _flashWorkingStateId, _flashIdleStateId, _contractConfigReferences,
         _maxCompletedCountContracts, _defaultSlotsCount, _additionaContractSlotsPrices, _disableBuyMissings, _showLens,
         _buySlotBoosterUid, _toolConfigs, _clickClip, _collectClip, _autoCollectWhenReady);
};

class FactoryLocationItemConfig final : public LocationItemConfig {
  STORED(FactoryLocationItemConfig, LocationItemConfig);
};

}  // namespace Tidewell
