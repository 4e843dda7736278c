#pragma once

#include "base/async/busy_flag.h"
#include "base/math/vector.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseLocationItemConfig;
class IUiElementPresenter;
class SpendConsumablePopupModel;

// A locked stretch of land, as an item.
class RegionLocationItemConfig final : public LocationItemConfig {
  STORED(RegionLocationItemConfig, LocationItemConfig);
};

// One item that stands behind a region, at a fixed offset from the region item's cell.
struct RegionUnlockItemConfig {
  Ref<BaseLocationItemConfig> LocationItemConfig;
  Vector2Int Offset;

  STORED_RECORD(LocationItemConfig, Offset);
};

class RegionStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _buyClip}); }

  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const { return _descriptionLocalizationKey; }
  const std::string& ButtonLocalizationKey() const { return _buttonLocalizationKey; }
  const ConsumableInfo& RegionUnlockCostInfo() const { return _regionUnlockCostInfo; }
  const std::vector<RegionUnlockItemConfig>& RegionUnlockItemConfigs() const { return _regionUnlockItemConfigs; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BuyClip() const { return _buyClip; }
  int RegionId() const { return _regionId; }

  // What is wrong with it, for the content check; empty when nothing is.
  std::vector<std::string> Validate() const;

private:
  std::string _headerLocalizationKey;
  std::string _descriptionLocalizationKey = "unlock_teritory_title";
  std::string _buttonLocalizationKey = "unlock_teritory_button";
  ConsumableInfo _regionUnlockCostInfo;
  std::vector<RegionUnlockItemConfig> _regionUnlockItemConfigs;  // In the order they are placed.
  AssetReference _clickClip;
  AssetReference _buyClip;
  int _regionId = 0;  // Goes to the player's open regions.

  STORED(RegionStateConfig, BaseStateConfig, _headerLocalizationKey, _descriptionLocalizationKey,
         _buttonLocalizationKey, _regionUnlockCostInfo, _regionUnlockItemConfigs, _clickClip, _buyClip, _regionId);
};

// Waits for the price of its land. Once paid it records the region as open, goes, and leaves what stood behind it.
class RegionIdleState final : public BaseState<RegionStateConfig> {
  Task<> OnEnter() override;
  void OnExit() override;

  void OnClick();
  // The shared popup that asks for the region's price.
  Ref<SpendConsumablePopupModel> CreateRegionUnlockPopupModel();
  Task<> TryUnlockRegion();
  Task<> UnlockRegion();

  Ref<IUiElementPresenter> _regionUnlockPopupPresenter;
  Subscription _clicks;
  BusyFlag _paying;
  bool _isUnlocking = false;  // Paid for.
};

}  // namespace Tidewell
