/*
 * Holds the settings that the insect house state and its bubbles read: contract, capacity, prices,
 * icons and sounds. The fields are filled from storage and offered read-only.
 */
#pragma once

#include "game/economy/insects/insect_type.h"
#include "game/economy/insects/shop_pointer_info_provider.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class Sprite;

// A house whose insects fill it from the plants of their type.
class InsectHouseStateConfig final : public BaseStateConfig, public IShopPointerInfoProvider {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  Task<std::string> LoadItemUid() override;
  float Timeout() const override { return _shopPointerTimeout; }

  // Only a reference: the state loads it in OnPrepare, and LoadItemUid loads it by itself.
  const AssetReference& ContractConfigReference() const { return _contractConfigReference; }
  InsectType GetInsectType() const { return _insectType; }
  // The limit for one house, whereas prices count the insects of all houses of the kind.
  int MaxInsect() const { return _maxInsect; }
  const std::vector<int>& InsectPrices() const { return _insectPrices; }
  const Ref<Sprite>& InsectIcon() const { return _insectIcon; }
  const Ref<Sprite>& InsectCollectIcon() const { return _insectCollectIcon; }
  const Ref<Sprite>& InsectPlantIcon() const { return _insectPlantIcon; }
  const std::string& InsectTitleName() const { return _insectTitleName; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& CollectClip() const { return _collectClip; }
  const std::vector<AssetReference>& TapClips() const { return _tapClips; }

private:
  std::vector<AssetUid> GetConfigAssets() const override;

  AssetReference _contractConfigReference;  // A StepContractConfig.
  InsectType _insectType = InsectType::Bee;
  // The default of 0 does not pass Validate, so each house has to set its own.
  int _maxInsect = 0;
  // With 3 insects in one house and 1 in another, the next is priced for 4 owned.
  std::vector<int> _insectPrices;  // Coins, by the number owned in all houses of this kind.
  float _shopPointerTimeout = 5;
  Ref<Sprite> _insectIcon;
  Ref<Sprite> _insectCollectIcon;
  Ref<Sprite> _insectPlantIcon;
  // A text key, not the text; the tooltip takes it as its title.
  TextKey _insectTitleName;
  AssetReference _clickClip;
  AssetReference _collectClip;
  // One is picked at random per tap; a house without insects plays _clickClip instead.
  std::vector<AssetReference> _tapClips;  // For a house that has insects.

  STORED(InsectHouseStateConfig, BaseStateConfig, _contractConfigReference, _insectType, _maxInsect, _insectPrices,
         _shopPointerTimeout, _insectIcon, _insectCollectIcon, _insectPlantIcon, _insectTitleName, _clickClip,
         _collectClip, _tapClips);
};

}  // namespace Tidewell
