/*
 * Fills one cell of the shop: it loads the pictures, writes the texts and lets the state that fits
 * the entry decide what stands in the price's place. Control goes out through
 * BaseShopItemState::OnStateChanged and comes back through the IShopItemContext methods, which
 * switch on the parts they need. The state is chosen only after the pictures have loaded, so until
 * then CanPlace refuses taps and drags.
 */
#include "game/commerce/shop/popup/shop_item.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/global/global_constants.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<> ShopItem::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  // All of these start hidden. The methods that the state calls only switch on what they need, so
  // a part left on here would show beside the wrong state.
  for (const auto& part : {_itemPrice, _lockedItemPanel, _findLocationItemButton->Owner(), _shopItemIcon->Owner()})
    part->SetActive(false);
  // The states still call UpdateQuantity for an unlimited entry; it only writes the text and never
  // shows the object again.
  _itemQuantityTextTarget->Owner()->SetActive(Model()->Limit() != IShopItemInfo::Unlimited);
  _descriptionLocalizationTarget->Owner()->SetActive(Model()->ShowDescriptionText);
  co_await LoadPictures().WithToken(Token());

  _loader->SetActive(false);
  ShowTexts();
  _state = BaseShopItemState::Choose(Model());
  _state->OnStateChanged(*this);
  UpdateNoveltyMarker();
  EngineEvents() += _findLocationItemButton->OnClick.Subscribe(Model()->FindLocationItem);
  EngineEvents() += Message::Other::ShopItemsNoveltyUpdated::Subscribe(this, &ShopItem::UpdateNoveltyMarker);
}

Task<> ShopItem::OnDestroyElement() {
  Model()->DragStartEvent = Model()->DragEndEvent = nullptr;
  // A lifted picture is a child of the popup, not of the cell, so it would stay behind unless it
  // is destroyed here.
  if (_isLifted) _shopItemIcon->Owner()->Destroy();
  co_return;
}

Task<> ShopItem::LoadPictures() {
  const ShopItemView view = Model()->Entry->GetShopItemView();
  if (view.HasAnimal())
    _animalImage->SetOverrideSprite(co_await Load<Sprite>(view.AnimalIconReference(), Global::GLOBAL_RELEASE_TRIGGER));
  _config = co_await Load<BaseLocationItemConfig>(view.LocationItemConfigReference());
  // The cell may have gone while the assets loaded; its widgets must not be touched then.
  if (!IsAlive()) co_return;
  _animalImage->Owner()->SetActive(view.HasAnimal() && _animalImage->ShownSprite());
  _animalImage->SetGrey(_iconDefaultMaterial.IsGrey);
  _shopItemIcon->SetGrey(_iconDefaultMaterial.IsGrey);
  _shopItemIcon->SetOverrideSprite(_config->GetTrait<IShopProductTrait>()->Icon());
  _shopItemIcon->Owner()->SetActive(true);
}

void ShopItem::ShowTexts() const {
  using Global::Localization::Masks::GetKey;
  const IShopItemInfo& entry = *Model()->Entry;
  _titleLocalizationTarget->SetLocalizationKey(GetKey("town_item.{0}.name", entry.ShopItemUid()));
  _descriptionLocalizationTarget->SetLocalizationKey(GetKey("town_item.{0}.tooltip_description", entry.ShopItemUid()));
  // The tag holds the lifetime in days, so 72 hours give 3. An entry with a lifetime of zero gets
  // no tag.
  if (entry.LifeTime() != TimeSpan::zero())
    _descriptionLocalizationTarget->AddContextTag(
        {"time", LocalizationUtility::ToGroupedString(entry.LifeTime() / 24h)});
}

void ShopItem::UpdateNoveltyMarker() const {
  // The marker is set before the entry is marked as watched, so the marking cannot hide it in this
  // same pass.
  _noveltyMarker->SetActive(Model()->Entry->IsNew());
  if (Model()->Entry->IsNew()) Model()->Entry->Watched = true;
}

// A finder entry counts only its finished copies, any other entry its current ones. With 2
// finished, 3 current and a limit of 5, a finder shows "2/5" and another entry "3/5".
int ShopItem::CountedCopies() const {
  const IShopItemInfo& entry = *Model()->Entry;
  return entry.IsLocationItemFinder() ? entry.FinishedItemQuantity() : entry.CurrentItemQuantity();
}

void ShopItem::UpdateQuantity() {
  _itemQuantityTextTarget->SetText(Format("{0}/{1}", CountedCopies(), Model()->Limit()));
}

void ShopItem::UpdatePrice() {
  const ConsumableInfo price = Model()->NextPrice();
  _itemPrice->SetActive(true);
  _itemPriceTextTarget->SetText(LocalizationUtility::ToGroupedString(price.Count));
  const bool affordable = ConsumableUtility::IsConsumablesEnough({price});
  // Only a price out of reach changes the colours; otherwise those of the template stay. The
  // outline needs both a label and a configured colour.
  if (!affordable) {
    _itemPriceTextTarget->SetColor(_unaffordableColor);
    if (const Ref<TextLabel>& label = _itemPriceTextTarget->Label(); label && _unaffordableOutlineColor)
      label->SetOutlineColor(*_unaffordableOutlineColor);
  }
  // A look with neither tint nor grey counts as not given, and the text then keeps the material it
  // has.
  if (const GraphicMaterial& look = affordable ? _whiteColorFontMaterial : _redColorFontMaterial;
      look.Tint || look.IsGrey)
    _itemPriceTextTarget->SetMaterial(look);
  _itemPriceImage->SetOverrideSprite(GetIcon(price));
  PointBeside(_itemPrice);
}

void ShopItem::UpdateStoredItemCount() {
  const IShopItemInfo& entry = *Model()->Entry;
  // With the override, the count is what the limit still leaves: a limit of 5 with 3 counted
  // copies gives 2. Otherwise it is the number of free copies in storage.
  const int count = entry.NeedOverrideUsageQuantity() ? Model()->Limit() - CountedCopies() : entry.FreeItemCount();
  _itemQuantityTextTarget->Owner()->SetActive(false);
  _lockedItemLocalizationTarget->AddContextTag({"number", LocalizationUtility::ToGroupedString(count)});
  ShowNotice(_storedItemQuantityLocalizationKey);
  // Only the storage notice is recoloured; the lock notices share the panel and keep its own
  // colour.
  if (const Ref<Image> panel = _lockedItemPanel->GetComponent<Image>()) panel->SetColor(_storedNoticeColor);
}

void ShopItem::LockInsufficientLevelItem() {
  _arrowObject->SetActive(false);
  _itemQuantityTextTarget->Owner()->SetActive(false);
  // LoadPictures sets both pictures to the default look, so this has to run after it or the grey
  // would be overwritten.
  _shopItemIcon->SetGrey(_iconGrayscaleFontMaterial.IsGrey);
  _animalImage->SetGrey(_iconGrayscaleFontMaterial.IsGrey);
  _lockedItemLocalizationTarget->AddContextTag({"num", std::to_string(Model()->Entry->UnlockLevel())});
  ShowNotice(_unlockedItemLevelLocalizationKey);
}

void ShopItem::LockLimitedItem() {
  _arrowObject->SetActive(false);
  ShowNotice(_limitedItemLocalizationKey);
}

void ShopItem::LinkLocationItemFinding() {
  _arrowObject->SetActive(false);
  _findLocationItemButton->Owner()->SetActive(true);
  PointBeside(_findLocationItemButton->Owner());
}

// The storage, level and limit notices share this one panel and text. A cell has a single state,
// so they never compete for it.
void ShopItem::ShowNotice(const std::string& key) const {
  _lockedItemPanel->SetActive(true);
  _lockedItemLocalizationTarget->SetLocalizationKey(key);
  PointBeside(_lockedItemPanel);
}

// The arrow points at what stands in the price's place from its right, as far beside it as the template sets it beside
// the price: a notice is wider, and the arrow would stand on its last words.
void ShopItem::PointBeside(const Ref<SceneObject>& part) const {
  const Ref<RectTransform> pivot = _pointerPivot;
  const Ref<RectTransform> price = _itemPrice ? _itemPrice->GetRect() : nullptr;
  const Ref<RectTransform> shown = part ? part->GetRect() : nullptr;
  if (!pivot || !price || !shown) return;
  // The right edge is the object's local X plus the right end of its rectangle, so the pivot of
  // the rectangle does not matter. Comparing two edges relies on both objects sharing a parent
  // space.
  const auto right = [](const RectTransform& rect) {
    return rect.Owner()->LocalPosition().X + rect.LocalRect().Max().X;
  };
  const Vector2 at = pivot->AnchoredPosition();
  // The gap is measured once, before the first move, while the pivot is still where the template
  // put it. With the price ending at 100 and the pivot at 112, the gap is 12, and measuring again
  // after a move would give a wrong one.
  if (!_pivotBesidePrice) _pivotBesidePrice = pivot->Owner()->LocalPosition().X - right(*price);
  const float x = right(*shown) + *_pivotBesidePrice;
  // The anchored position is shifted by the difference in local X, since the two may have
  // different origins. A notice that ends at 140 wants the pivot at 152; from local 112 and
  // anchored 30, that makes anchored 70.
  pivot->SetAnchoredPosition({at.X + x - pivot->Owner()->LocalPosition().X, at.Y});
}

REGISTER_STORED(ShopItem);

}  // namespace Tidewell
