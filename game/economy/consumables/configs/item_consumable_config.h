#pragma once

#include "game/economy/consumables/configs/item_config.h"
#include "game/narrative/quests/quest_description_icon_provider.h"

namespace Tidewell {

// One kind of thing that the player has a count of. Its address is "Consumables/" and its uid.
class ConsumableConfig : public BaseConfig, public virtual IConsumableConfig {
public:
  ItemConsumableKind GetItemConsumableKind() const override { return _itemConsumableKind; }
  bool AddToServerOfferRequest() const final { return _addToServerOfferRequest; }

private:
  bool _addToServerOfferRequest = false;
  ItemConsumableKind _itemConsumableKind;

  STORED(ConsumableConfig, BaseConfig, _addToServerOfferRequest, _itemConsumableKind);
};

// A consumable that is shown, stored and traded.
class ItemConsumableConfig : public ConsumableConfig, public virtual IItemConfig, public IQuestDescriptionIconProvider {
public:
  void LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const override;
  ItemConsumableKind GetItemConsumableKind() const final { return ConsumableConfig::GetItemConsumableKind(); }
  StorageKind GetStorageKind() const override { return _storageKind; }
  Task<ItemsSetContainer> LoadItemsEventDataContainer() const override;
  const Ref<Sprite>& Icon() const override { return _icon; }
  const Ref<Sprite>& StorageIcon() const { return _storageIcon; }

  int Level() const { return _level; }  // From which it is available.
  int SellPrice() const { return _sellPrice; }
  int OrderExperience() const { return _orderExperience; }
  bool UseInflation() const { return _useInflation; }
  bool Fake() const { return _fake; }  // It has no place of its own to fly to.
  bool ShowEffect() const { return _showEffect; }
  bool AllowForChatRequests() const { return _allowForChatRequests; }

  // A discount between 0 and 1 is the share that is paid; it does not apply to goods that are priced by the dozen.
  int GetDiamondPrice(int quantity, float discount = 0) const;

  std::string GetNameDescriptionKey() const { return "consumable." + Uid() + ".name"; }
  std::string GetDescriptionKey() const { return "consumable." + Uid() + ".desc"; }
  std::string GetEarnDescriptionKey() const { return "consumable." + Uid() + ".earn"; }

  std::vector<std::string> Validate() const;

private:
  StorageKind _storageKind;
  Ref<Sprite> _icon;
  Ref<Sprite> _storageIcon;
  int _level = 0;
  int _sellPrice = 0;
  int _diamondPrice = 0;
  bool _isDiamondPriceInverse = false;
  int _diamondPriceInverse = 0;  // Units for one diamond.
  bool _useInflation = false;
  int _orderExperience = 0;
  bool _fake = false;
  int _botMin = 0;
  int _botMax = 0;
  float _botRate = 0;
  bool _showEffect = false;
  bool _allowForChatRequests = true;

  STORED(ItemConsumableConfig, ConsumableConfig, _storageKind, _icon, _storageIcon, _level, _sellPrice, _diamondPrice,
         _isDiamondPriceInverse, _diamondPriceInverse, _useInflation, _orderExperience, _fake, _botMin, _botMax,
         _botRate, _showEffect, _allowForChatRequests);
};

// What a finished location pays with.
class TokenConsumableConfig final : public ItemConsumableConfig {
  STORED(TokenConsumableConfig, ItemConsumableConfig);
};

}  // namespace Tidewell
