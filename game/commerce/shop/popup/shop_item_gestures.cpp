/*
 * Turns taps and drags on a cell into a placing. A tap starts a ShopPlacingRun at once, while a
 * drag to the right lifts the picture out of the list and, once it is far enough, passes the
 * finger to a DragInterceptor and closes the popup. A drag that ends after lifting puts the
 * picture back. The drag handlers share _isLifted, which says whether the picture is out, and
 * _iconPlace, which says where it belongs.
 */
#include <cmath>

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/commerce/shop/placing/shop_placing_run.h"
#include "game/commerce/shop/popup/shop_item.h"
#include "game/commerce/shop/popup/shop_popup.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/drag/drag_interceptor.h"
#include "game/location/input/drag/drag_selection.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

void ShopItem::OnPointerClick(const PointerEvent&) {
  // A click that comes while the picture is lifted belongs to the drag. Otherwise the tap is
  // published even for a locked entry, which only skips the placing.
  if (_isLifted) return;
  if (CanPlace()) NewRun()->StartMove(std::nullopt).Forget();
  Message::Shop::TapItem::Publish(Model()->Entry);
}

Task<> ShopItem::StartShowItemPlacing() {
  if (!CanPlace()) co_return;
  // The popup's model and the run are fetched before closing and kept as locals, because the cell
  // may be gone after the wait. ClosePopup stores this entry as the focus of the same model, so a
  // failed placing reopens the shop here and a successful one clears the focus.
  const auto popup = Cast<ShopPopupModel>(Popup()->BaseModel());
  const Ref<ShopPlacingRun> run = NewRun();
  Model()->ClosePopup();
  if (co_await run->PlaceByDragging())
    popup->Focus.reset();
  else
    co_await ShowElementCommand(popup, true).Execute();
}

Ref<ShopPlacingRun> ShopItem::NewRun() const { return New<ShopPlacingRun>(Model(), _state, _config, _endDragClip); }

Ref<IUiElement> ShopItem::Popup() const { return Owner()->GetComponentInParent<BaseUiElement<ShopPopupModel>>(); }

void ShopItem::OnBeginDrag(const PointerEvent& event) {
  const auto scroll = Owner()->GetComponentInParent<ScrollRect>();
  if (!scroll->IsEnabled()) return;  // Another finger has lifted another picture.
  if (Model()->DragStartEvent) Model()->DragStartEvent();

  const Vector2 moved = event.Position - event.PressPosition;
  // The angle is measured from straight right, upwards or downwards. A move of (10, 5) is about 27
  // degrees and goes on to lift the picture; (5, 10) is about 63 and (-10, 0) is 180, so both go
  // to the list as scrolling.
  if (std::abs(std::atan2(moved.Y, moved.X)) > MAX_ANGLE_TO_DRAG * DegreesToRadians)
    return EventSystem::HandOverDrag(event.PointerId, scroll->Owner());
  if (!CanPlace()) return;
  scroll->SetEnabled(false);
  LiftIcon();
}

// Out of the list, whose mask would cut it off.
void ShopItem::LiftIcon() {
  const Ref<SceneObject> icon = _shopItemIcon->Owner();
  // The place is recorded only once. A new drag can begin while the picture is still gliding back,
  // and its position and scale at that moment are not those of rest.
  if (!_iconPlace) _iconPlace = {icon->Parent(), icon->SiblingIndex(), icon->LocalPosition(), icon->LocalScale()};
  _isLifted = true;
  if (Alive(_dragDisableObject)) _dragDisableObject->SetActive(false);
  // Tweens left from an earlier return would pull the picture away from the finger.
  Tweens::Kill(icon);
  icon->SetParent(Popup()->GetSceneObject());
  Tweens::Scale(icon, _targetScale, _duration);
}

void ShopItem::OnDrag(const PointerEvent& event) {
  if (!_isLifted) return;
  const Ref<SceneObject> icon = _shopItemIcon->Owner();
  const Vector3 finger = CameraUtility::GetWorldPositionInUi(event.Position);
  icon->SetPosition({finger.X, finger.Y, icon->Position().Z});
  // The distance is measured in the space of the resting parent, as LocalPosition was: a picture
  // that rests at X 20 leaves the popup from X 320 with a limit of 300.
  if (_iconPlace->Parent->InverseTransformPoint(icon->Position()).X - _iconPlace->LocalPosition.X >= _maxDistance)
    LeavePopup(event.PointerId);
}

void ShopItem::LeavePopup(int pointer) const {
  const Ref<SceneObject> carrier =
      Alive(_dragInterceptorPrefab) ? _dragInterceptorPrefab->Instantiate() : SceneObject::Create("ShopDrag");
  Ref<DragInterceptor> interceptor = carrier->GetComponent<DragInterceptor>();
  if (!interceptor) interceptor = carrier->AddComponent<DragInterceptor>();
  interceptor->LocationItemConfig = _config;
  interceptor->Preview = _config->GetTrait<IShopProductTrait>()->Preview();
  // The callback owns its run, made now while the cell still exists, so it can start the placing
  // after the popup has closed.
  interceptor->Validate = [run = NewRun()](const Ref<DragSelection>& selection, bool, const Action&,
                                           const Action& clear) {
    run->StartMove(selection->WorldPosition()).Forget();
    if (clear) clear();
  };
  _shopItemIcon->Owner()->SetActive(false);
  // The drag must belong to the interceptor before the popup closes and takes the cell with it.
  EventSystem::HandOverDrag(pointer, interceptor->Owner());
  Model()->ClosePopup();
}

void ShopItem::OnEndDrag(const PointerEvent&) {
  if (Model()->DragEndEvent) Model()->DragEndEvent();
  // Drags that never lifted the picture stop here, so they cannot enable a list that another
  // cell's drag has disabled.
  if (!std::exchange(_isLifted, false)) return;
  Owner()->GetComponentInParent<ScrollRect>()->SetEnabled(true);
  if (Alive(_dragDisableObject)) _dragDisableObject->SetActive(true);
  const Ref<SceneObject> icon = _shopItemIcon->Owner();
  Tweens::Kill(icon);
  // The parent comes first, since the sibling index and the local targets of the tweens are
  // relative to it.
  icon->SetParent(_iconPlace->Parent);
  icon->SetSiblingIndex(_iconPlace->SiblingIndex);
  Tweens::LocalMove(icon, _iconPlace->LocalPosition, _duration);
  Tweens::Scale(icon, _iconPlace->LocalScale, _duration);
}

bool ShopItem::TryInstantiateAnimationDragObject(const Ref<SceneObject>& parent) const {
  if (!Alive(_shopItemIcon)) return false;
  const Ref<Image> copy = Instantiate(_shopItemIcon, parent);
  copy->SetSprite(_shopItemIcon->ShownSprite());
  // With the pivot in the middle, the position set next puts the centre of the copy on the parent.
  copy->GetRect()->SetPivot({0.5f, 0.5f});
  copy->Owner()->SetPosition(parent->Position());
  return true;
}

}  // namespace Tidewell
