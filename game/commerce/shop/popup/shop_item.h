#pragma once

#include "base/async/task.h"
#include "base/math/color.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/popup/shop_item_states.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class BaseLocationItemConfig;
class Button;
class Image;
class RectTransform;
class ShopPlacingRun;
class TextTarget;

// One entry of the shop. A tap on it, or a drag of its picture out to the right, starts the placing.
class ShopItem final : public BaseUiElement<ShopItemModel>,
                       public IShopItemContext,
                       public IPointerPressHandler,
                       public IDragHandler {
public:
  static constexpr float MAX_ANGLE_TO_DRAG = 60;

  // The placing in which the item follows the finger at once. The shop opens again unless it succeeds.
  Task<> StartShowItemPlacing();

  // A copy of the picture, for a tutorial's finger to carry.
  bool TryInstantiateAnimationDragObject(const Ref<SceneObject>& parent) const;

private:
  // Where the picture rests in the cell.
  struct IconPlace {
    Ref<SceneObject> Parent;
    int SiblingIndex = 0;
    Vector3 LocalPosition;
    Vector3 LocalScale;
  };

  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  Task<> LoadPictures();
  void ShowTexts() const;
  void UpdateNoveltyMarker() const;

  void UpdateQuantity() override;
  void UpdatePrice() override;
  void UpdateStoredItemCount() override;
  void LockInsufficientLevelItem() override;
  void LockLimitedItem() override;
  void LinkLocationItemFinding() override;
  void ShowNotice(const std::string& key) const;
  void PointBeside(const Ref<SceneObject>& part) const;
  int CountedCopies() const;

  void OnPointerClick(const PointerEvent&) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent&) override;
  bool CanPlace() const { return _state && !_state->ItemLocked(); }
  Ref<ShopPlacingRun> NewRun() const;
  Ref<IUiElement> Popup() const;
  void LiftIcon();
  void LeavePopup(int pointer) const;

  Ref<Image> _shopItemIcon;
  Ref<Image> _animalImage;
  Ref<TextTarget> _titleLocalizationTarget;
  Ref<TextTarget> _descriptionLocalizationTarget;
  Ref<SceneObject> _itemPrice;
  Ref<TextTarget> _itemPriceTextTarget;
  Ref<Image> _itemPriceImage;
  Ref<TextTarget> _itemQuantityTextTarget;
  Ref<SceneObject> _lockedItemPanel;
  Ref<TextTarget> _lockedItemLocalizationTarget;
  Ref<Button> _findLocationItemButton;
  Ref<SceneObject> _arrowObject;
  Ref<SceneObject> _noveltyMarker;
  Ref<SceneObject> _loader;
  // Where a lesson's arrow points from, beside the price; it goes along to whatever shows in the price's place, as
  // the wider notice of a locked entry, so that the arrow never stands on its words.
  Ref<RectTransform> _pointerPivot;
  Color _unaffordableColor;
  std::optional<Color> _unaffordableOutlineColor;  // A red count keeps a dark red edge, to read on the green button.
  Color _storedNoticeColor;                        // A stored copy is there to be taken, unlike a lock.
  // Looks that the template may give: the price's count when it is and is not within reach, the picture when locked
  // and otherwise.
  GraphicMaterial _whiteColorFontMaterial;
  GraphicMaterial _redColorFontMaterial;
  GraphicMaterial _iconGrayscaleFontMaterial{.Tint = {}, .IsGrey = true};
  GraphicMaterial _iconDefaultMaterial;
  Ref<SceneObject> _dragInterceptorPrefab;  // Carries the drag onto the map; a plain one when none is given.
  Ref<SceneObject> _dragDisableObject;      // Put away while the picture is dragged.
  TextKey _limitedItemLocalizationKey;
  TextKey _unlockedItemLevelLocalizationKey;
  TextKey _storedItemQuantityLocalizationKey;
  float _maxDistance = 300;  // To the right, in units of the canvas.
  Vector3 _targetScale{1.5f, 1.5f, 1.5f};
  float _duration = 0.1f;
  AssetReference _endDragClip;

  Ref<BaseLocationItemConfig> _config;
  Ref<BaseShopItemState> _state;  // Null while the pictures load.
  std::optional<IconPlace> _iconPlace;
  mutable std::optional<float> _pivotBesidePrice;  // How far the template sets the arrow's pivot right of the price.
  bool _isLifted = false;

  STORED(ShopItem, BaseUiElement, _shopItemIcon, _animalImage, _titleLocalizationTarget, _descriptionLocalizationTarget,
         _itemPrice, _itemPriceTextTarget, _itemPriceImage, _itemQuantityTextTarget, _lockedItemPanel,
         _lockedItemLocalizationTarget, _findLocationItemButton, _arrowObject, _noveltyMarker, _loader, _pointerPivot,
         _unaffordableColor, _unaffordableOutlineColor, _storedNoticeColor, _limitedItemLocalizationKey,
         _unlockedItemLevelLocalizationKey, _storedItemQuantityLocalizationKey, _maxDistance, _targetScale, _duration,
         _endDragClip, _whiteColorFontMaterial, _redColorFontMaterial, _iconGrayscaleFontMaterial, _iconDefaultMaterial,
         _dragInterceptorPrefab, _dragDisableObject);
};

}  // namespace Tidewell
