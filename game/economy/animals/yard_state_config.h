/*
 * Holds the stored settings of an animal yard and hands them out through read-only accessors.
 * CreateState builds the YardState that runs a placed item, Validate reports stored values a yard
 * cannot do without, and GetConfigAssets names the assets that the config refers to by reference.
 */
#pragma once

#include "game/economy/tools/tool_type.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class ItemConsumableConfig;
class Sprite;

// A yard of animals of one kind. The contract's first cost is their feed, and its reward their product.
class YardStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  // Each problem adds its own entry, so an unset contract and an empty price list are reported
  // together. An empty result means that neither was found.
  std::vector<std::string> Validate() const;

  const AssetReference& ContractConfigReference() const { return _contractConfigReference; }
  int MaxAnimalsCount() const { return _maxAnimalsCount; }
  const Ref<Sprite>& AnimalSlotSprite() const { return _animalSlotSprite; }
  ToolType AnimalToolType() const { return _animalToolType; }
  const Ref<Sprite>& CollectSlotSprite() const { return _collectSlotSprite; }
  ToolType CollectToolType() const { return _collectToolType; }
  const Ref<Sprite>& FeedSlotSprite() const { return _feedSlotSprite; }
  ToolType FeedToolType() const { return _feedToolType; }
  const std::vector<int>& AnimalCosts() const { return _animalCosts; }
  const Ref<ItemConsumableConfig>& GetItemConsumableConfig() const { return _itemConsumableConfig; }
  const std::string& AnimalKey() const { return _animalKey; }
  const std::vector<AssetReference>& TapClips() const { return _tapClips; }
  const AssetReference& CollectClip() const { return _collectClip; }
  const AssetReference& FeedClip() const { return _feedClip; }

private:
  // Lists the collect and feed clips, the contract and each tap clip. The sprites are held
  // directly and are not part of it.
  std::vector<AssetUid> GetConfigAssets() const override;

  AssetReference _contractConfigReference;
  int _maxAnimalsCount = 0;
  Ref<Sprite> _animalSlotSprite;
  ToolType _animalToolType = ToolType::None;
  Ref<Sprite> _collectSlotSprite;
  ToolType _collectToolType = ToolType::None;
  Ref<Sprite> _feedSlotSprite;
  ToolType _feedToolType = ToolType::None;
  // With {10, 20, 40}, a player who owns one animal pays 20 for the next, and one who owns five
  // pays 40.
  std::vector<int> _animalCosts;                    // By the number owned, in all yards of this kind.
  Ref<ItemConsumableConfig> _itemConsumableConfig;  // What animals are paid in.
  TextKey _animalKey;
  std::vector<AssetReference> _tapClips;
  AssetReference _collectClip;
  AssetReference _feedClip;

  STORED(YardStateConfig, BaseStateConfig, _contractConfigReference, _maxAnimalsCount, _animalSlotSprite,
         _animalToolType, _collectSlotSprite, _collectToolType, _feedSlotSprite, _feedToolType, _animalCosts,
         _itemConsumableConfig, _animalKey, _tapClips, _collectClip, _feedClip);
};

}  // namespace Tidewell
