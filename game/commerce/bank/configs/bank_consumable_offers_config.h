#pragma once

#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class ItemConsumableConfig;
class Sprite;

// One pack of a consumable, sold for diamonds.
class BankConsumableOffer final : public virtual Object {
public:
  int Count() const { return _count; }
  // Shown in place of the count when set: a text key with "{0}" for the count.
  const std::string& CountFormat() const { return _countFormat; }
  const std::string& CountTextKey() const { return _countTextKey; }
  int SpecialOfferCount() const { return _specialOfferCount; }
  int Price() const { return _price; }
  // Free until the player has taken the free pack once.
  bool FreeSampleAvailable() const { return _freeSampleAvailable; }
  const Ref<Sprite>& Icon() const { return _offerImage; }

  std::vector<std::string> Validate() const;

private:
  int _count = 0;
  std::string _countFormat;
  std::string _countTextKey;
  int _specialOfferCount = 0;
  int _price = 0;
  bool _freeSampleAvailable = false;
  Ref<Sprite> _offerImage;

  STORED(BankConsumableOffer, Object, _count, _countFormat, _countTextKey, _specialOfferCount, _price,
         _freeSampleAvailable, _offerImage);
};

// The bank of one consumable.
class ConsumableTradingInfo final : public virtual Object {
public:
  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const Ref<Tidewell::ItemConsumableConfig>& ItemConsumableConfig() const { return _consumableConfig; }
  const AssetReference& BankViewReference() const { return _bankViewReference; }
  const std::vector<Ref<BankConsumableOffer>>& BankConsumableOffers() const { return _bankConsumableOffers; }

  // Each pack is checked as its own object.
  std::vector<std::string> Validate() const;

private:
  std::string _headerLocalizationKey;
  Ref<Tidewell::ItemConsumableConfig> _consumableConfig;
  AssetReference _bankViewReference;
  std::vector<Ref<BankConsumableOffer>> _bankConsumableOffers;

  STORED(ConsumableTradingInfo, Object, _headerLocalizationKey, _consumableConfig, _bankViewReference,
         _bankConsumableOffers);
};

// The banks of the consumables that are sold for diamonds.
class BankConsumableOffersConfig final : public BaseConfig {
public:
  const std::vector<Ref<ConsumableTradingInfo>>& ConsumableTradingInfos() const { return _consumableTradingInfo; }

private:
  std::vector<Ref<ConsumableTradingInfo>> _consumableTradingInfo;

  STORED(BankConsumableOffersConfig, BaseConfig, _consumableTradingInfo);
};

}  // namespace Tidewell
