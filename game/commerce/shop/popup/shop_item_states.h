#pragma once

#include "base/async/task.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IShopItemsModule;

// One cell of the shop.
struct ShopItemModel final : BaseUiElementModel {
  int GetCurrentLevel() const;
  int Limit() const { return Entry->GetMaxItemQuantity(GetCurrentLevel()); }
  ConsumableInfo NextPrice() const { return Entry->GetItemPrice(GetCurrentLevel(), Entry->CurrentItemQuantity()); }

  Ref<IShopItemsModule> Shop;
  Ref<IShopItemInfo> Entry;
  bool ShowDescriptionText = true;
  Action ClosePopup;  // The shop then opens at this entry again.
  Action FindLocationItem;
  Action DragStartEvent;
  Action DragEndEvent;
};

// What a state can have its cell show.
class IShopItemContext {
public:
  virtual ~IShopItemContext() = default;
  virtual void UpdateQuantity() = 0;
  virtual void UpdatePrice() = 0;
  virtual void UpdateStoredItemCount() = 0;
  virtual void LockInsufficientLevelItem() = 0;
  virtual void LockLimitedItem() = 0;
  virtual void LinkLocationItemFinding() = 0;
};

// Whether an entry is for sale, in storage or locked. It is chosen once, when the cell is made.
class BaseShopItemState : public virtual Object {
public:
  static Ref<BaseShopItemState> Choose(const Ref<ShopItemModel>& model);

  explicit BaseShopItemState(Ref<ShopItemModel> model) : _model(std::move(model)) {}

  virtual bool ItemLocked() const { return true; }
  virtual void OnStateChanged(IShopItemContext& cell) const = 0;

  // Pays for one copy; false when the player does not.
  virtual Task<bool> BuyShopItem();

protected:
  Ref<ShopItemModel> _model;
};

// Hands out the copies that the player has in storage.
class StoredItemState final : public BaseShopItemState {
public:
  using BaseShopItemState::BaseShopItemState;

  bool ItemLocked() const override { return false; }
  void OnStateChanged(IShopItemContext& cell) const override { cell.UpdateStoredItemCount(); }
  Task<bool> BuyShopItem() override;
};

}  // namespace Tidewell
