#pragma once

#include <functional>
#include <string>

#include "base/math/vector.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class BankConsumableOffer;
class IBankBundle;
class IBankItem;
class IItemAttachment;
class IStoreService;
class ItemConsumableConfig;
class SkeletonData;
class Sprite;

// The widgets of the banks only show their models, and report clicks through the callbacks in them.
struct BankBundleOfferModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> CommodityConfig;
  Ref<ItemConsumableConfig> PriceCurrencyConfig;
  Ref<IBankBundle> BankBundle;
  float CommodityModifier = 1;
  std::function<void(Ref<IBankBundle>, std::string)> Buy;
  std::function<void(Ref<IBankBundle>)> MarkBundleSeen;
  bool ShowBestPriceMarker = false;
  bool ShowBestValueMarker = false;
  Ref<IStoreService> StoreManager;
};

struct BankItemOfferModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> CommodityConfig;
  Ref<ItemConsumableConfig> PriceCurrencyConfig;
  Ref<IBankItem> BankItem;
  float CommodityModifier = 1;
  std::function<void(Ref<IBankItem>, std::string)> Buy;
  Ref<IStoreService> StoreManager;
};

struct BankOfferItemModel final : BaseUiElementModel {
  bool SpecialOffer = false;
  Ref<BankConsumableOffer> ConsumableOffer;
  // With the point of the interface from which the bought goods fly.
  std::function<void(Ref<BankConsumableOffer>, Vector3)> BuyClick;
};

struct BankPreviewIconModel final : BaseUiElementModel {
  Ref<Tidewell::SkeletonData> SkeletonData;
  std::string AnimationName;
};

struct MoreButtonItemModel final : BaseUiElementModel {
  std::function<void()> OnClick;
  bool IsNew = false;
  Ref<Sprite> Icon;
  GraphicMaterial LabelTextMaterial;
};

namespace Bank {

struct AttachmentViewElementModel final : BaseUiElementModel {
  Ref<IItemAttachment> ConsumableAttachment;
  Weak<IUiElement> Parent;  // On whose behalf the view flies.
  bool IsEmpty = false;
};

}  // namespace Bank

}  // namespace Tidewell
