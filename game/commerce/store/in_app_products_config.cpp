/*
 * Holds the product catalogue and finds its entries by the game's uid; the id that the store knows
 * is put together on demand.
 */
#include "game/commerce/store/in_app_products_config.h"

#include "game/core/global/global_constants.h"

namespace Tidewell {

InAppProduct::InAppProduct(std::string uid, uint32_t priceTier, std::string productId, float usd, std::string title,
                           std::string description, std::string imageName, bool isLegacy, bool isEnabled)
    : _uid(std::move(uid)),
      _priceTier(priceTier),
      _productId(std::move(productId)),
      _usdPrice(usd),
      _titleKey(std::move(title)),
      _descriptionKey(std::move(description)),
      _imageName(std::move(imageName)),
      _isLegacy(isLegacy),
      _isEnabled(isEnabled) {}

std::string InAppProduct::GetStoreSpecificId() const {
  return std::string(Global::APPLICATION_IDENTIFIER) + "." + _productId;
}

// Answers disabled and legacy products too, so a seller must check IsEnabled itself. The first
// match wins, and an unknown uid gives null. The pointer leads into the config's own vector, so
// copy the product before a wait.
const InAppProduct* InAppProductsConfig::GetInAppProduct(const std::string& uid) const {
  for (const InAppProduct& product : _inAppProducts)
    if (product.Uid() == uid) return &product;
  return nullptr;
}

REGISTER_STORED(InAppProductsConfig);

}  // namespace Tidewell
