/*
 * Holds the settings of an insect plant and hands them out read-only. InsectProductProvider picks
 * plants by their insect type and takes the number of landing places; InsectPlantState uses the
 * stock, the click sound and the needed item. Through IShopPointerInfoProvider the config also
 * supplies an item uid and a timeout for the shop pointer.
 */
#pragma once

#include "game/economy/insects/insect_type.h"
#include "game/economy/insects/shop_pointer_info_provider.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

// InsectPlantState leaves by this exit when the stock it shows falls below 1.
enum class InsectPlantExitPoints { OutOfResources };

// A plant with a stock that the insects of one type carry off.
class InsectPlantStateConfig final : public BaseStateConfig, public IShopPointerInfoProvider {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  Task<std::string> LoadItemUid() override { co_return _needItemUid; }
  float Timeout() const override { return _shopPointerTimeout; }

  uint32_t Resource() const { return _resource; }
  int InsectNum() const { return _insectNum; }
  InsectType GetInsectType() const { return _insectType; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const std::string& NeedItemUid() const { return _needItemUid; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

  uint32_t _resource = 0;  // Of a new plant.
  // The view has its own count in _insectSlots and ignores landings beyond it, so the two should
  // be changed together.
  int _insectNum = 3;      // Landing places.
  InsectType _insectType = InsectType::Bee;
  AssetReference _clickClip;
  float _shopPointerTimeout = 5;
  std::string _needItemUid;  // Its house.

  STORED(InsectPlantStateConfig, BaseStateConfig, _resource, _insectNum, _insectType, _clickClip, _shopPointerTimeout,
         _needItemUid);
};

}  // namespace Tidewell
