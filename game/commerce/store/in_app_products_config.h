#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// One product of the platform's store.
class InAppProduct final {
public:
  InAppProduct() = default;
  InAppProduct(std::string uid, uint32_t priceTier, std::string productId, float usd, std::string title,
               std::string description, std::string imageName, bool isLegacy, bool isEnabled);

  // The game's own name for it, which bank packs give as their price currency.
  const std::string& Uid() const { return _uid; }
  uint32_t PriceTier() const { return _priceTier; }
  const std::string& ProductId() const { return _productId; }
  float UsdPrice() const { return _usdPrice; }
  const std::string& TitleKey() const { return _titleKey; }
  const std::string& DescriptionKey() const { return _descriptionKey; }
  const std::string& ImageName() const { return _imageName; }
  // Kept so that old purchases can be delivered; not for sale.
  bool IsLegacy() const { return _isLegacy; }
  bool IsEnabled() const { return _isEnabled; }

  // The id under which the store knows it: the application's identifier, ".", and the product id.
  std::string GetStoreSpecificId() const;

  std::string _uid;
  uint32_t _priceTier = 0;
  std::string _productId;
  float _usdPrice = 0;
  std::string _titleKey;
  std::string _descriptionKey;
  std::string _imageName;
  bool _isLegacy = false;
  bool _isEnabled = false;

  STORED_RECORD(_uid, _priceTier, _productId, _usdPrice, _titleKey, _descriptionKey, _imageName, _isLegacy, _isEnabled);
};

class IInAppProductsConfig : public virtual Object {
public:
  virtual const std::vector<InAppProduct>& InAppProducts() const = 0;
  virtual const InAppProduct* GetInAppProduct(const std::string& uid) const = 0;
};

class InAppProductsConfig final : public BaseConfig, public IInAppProductsConfig {
public:
  const std::vector<InAppProduct>& InAppProducts() const override { return _inAppProducts; }
  const InAppProduct* GetInAppProduct(const std::string& uid) const override;

private:
  std::vector<InAppProduct> _inAppProducts;

  STORED(InAppProductsConfig, BaseConfig, _inAppProducts);
};

}  // namespace Tidewell
