#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/events/event.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "engine/tween/tweens.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "game/location_items/pivots/pivot.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/single_expanded_target.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// The icon that the player drags from an open recovery bubble onto its drop area.
class DraggableIcon final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  bool IsDraggable = false;
  Vector3 Rest{};  // Where it stands, and goes back to when let go beside the drop area.
  Event<> OnDropInCenter;
  Event<> OnDragStarted;
  Event<> OnPutBack;  // Let go beside the drop area.

  const Ref<SceneObject>& DropArea() const { return _dropArea; }

  void OnBeginDrag(const PointerEvent&) override {
    Owner()->SetLocalScale(Vector3{1, 1, 1} * _scaleMultiplier);
    OnDragStarted.Invoke();
  }

  void OnDrag(const PointerEvent& event) override {
    if (!IsDraggable) return;
    Owner()->SetPosition(Owner()->Position() + CameraUtility::GetDeltaWorldPosition(event.Position, event.Delta));
  }

  void OnEndDrag(const PointerEvent&) override {
    Owner()->SetLocalScale({1, 1, 1});
    if (IsDraggable && InTargetContainer()) return QueueInput(Bind(this, &DraggableIcon::DropInCenter));
    Owner()->SetLocalPosition(Rest);
    if (IsDraggable) OnPutBack.Invoke();
  }

  void DropInCenter() { OnDropInCenter.Invoke(); }

private:
  // The icon's rectangle over the drop area's.
  bool InTargetContainer() const {
    const auto icon = GetRect();
    const auto area = _dropArea ? _dropArea->GetRect() : nullptr;
    return icon && area && icon->WorldRect().Overlaps(area->WorldRect());
  }

  float _scaleMultiplier = 1.2f;
  Ref<SceneObject> _dropArea;

  STORED(DraggableIcon, SelfSustainableInputQueueHandler, _scaleMultiplier, _dropArea);
};

// The bubble over a ruin or a cleared decoration: a tap moves it aside and opens it, and the icon dropped on its
// area restores the decoration.
class RecoveryDecorationBubble final : public BaseUiElement<RecoveryDecorationBubbleModel> {
  void OnShow() override {
    if (!Model()->ItemUid.empty()) Owner()->SetName("bubble_" + Model()->ItemUid);
    if (_itemIcon) _itemIcon->SetSprite(Model()->ItemIcon);
    // The icon that is dragged is the decoration's too.
    if (const auto dragged = _draggableIcon ? _draggableIcon->Owner()->GetComponent<Image>() : nullptr)
      dragged->SetSprite(Model()->ItemIcon);
    if (_fingerIcon) _fingerIcon->SetSprite(Model()->ItemIcon);
    if (_bubbleButton)
      EngineEvents() += _bubbleButton->OnClick.Subscribe(this, &RecoveryDecorationBubble::OnClickBubble);
    if (_draggableIcon) {
      EngineEvents() += _draggableIcon->OnDropInCenter.Subscribe(this, &RecoveryDecorationBubble::OnRecovery);
      EngineEvents() += _draggableIcon->OnDragStarted.Subscribe(this, &RecoveryDecorationBubble::StopFinger);
      EngineEvents() += _draggableIcon->OnPutBack.Subscribe(this, &RecoveryDecorationBubble::ShowDragAgain);
    }
    for (const auto& button : _hintButtons)
      if (button) EngineEvents() += button->OnClick.Subscribe(this, &RecoveryDecorationBubble::ShowDragAgain);
    if (_expandedTarget) {
      EngineEvents() += _expandedTarget->Expanded.Subscribe(this, &RecoveryDecorationBubble::OnExpanded);
      EngineEvents() += _expandedTarget->Collapsed.Subscribe(this, &RecoveryDecorationBubble::OnCollapsed);
    }
    // Open, the bubble stands where it opened, over the ruin as it then lay: when the map is dragged it closes, as
    // other open bubbles do, rather than be left behind.
    EngineEvents() += Message::Input::Scroll::Begin::Subscribe(this, &RecoveryDecorationBubble::OnMapScrolled);
    HidePriceIndicator();
    SetActive(_dragTarget, false);
    StopFinger();
  }

  void OnHide() override { StopFinger(); }

  void OnMapScrolled() {
    if (!_dragTarget || !_dragTarget->IsActiveSelf()) return;
    _expandedTarget ? _expandedTarget->Collapse() : OnCollapsed();
  }

  static Vector3 UiPoint(const Ref<IPivot>& pivot) {
    return CameraUtility::GetWorldPositionFromWorldToUi(Alive(pivot) ? pivot->WorldPosition() : Vector3{});
  }

  // Where the decoration's two points stand over the map now: the camera may have moved or zoomed since the bubble
  // came, and a point taken then would send the price tag under the counters and the icon off the screen.
  void TakePositions() {
    _initialPosition = UiPoint(Model()->GetPivot ? Model()->GetPivot() : nullptr);
    _onClickPosition = UiPoint(Model()->OnClickPositionPivot ? Model()->OnClickPositionPivot() : nullptr);
  }

  void OnClickBubble() {
    TakePositions();
    SetActive(_bubbleButton, false);
    if (!_movableComponent) return OnMoved();
    MoveBody(TagPosition())->OnComplete(Bind(this, &RecoveryDecorationBubble::OnMoved));
  }

  Vector3 TagPosition() const {
    const auto parent = _movableComponent->Parent();
    const Vector3 scale = parent ? parent->LossyScale() : Vector3{1, 1, 1};
    return _onClickPosition + Vector3{_pointerRoom.X * scale.X, _pointerRoom.Y * scale.Y, 0};
  }

  // What points at a part of the body, as the introduction's arrow, goes along with it as it moves.
  Ref<Tween> MoveBody(Vector3 to) {
    return Tweens::Move(_movableComponent, {to.XY(), _movableComponent->Position().Z}, _moveDuration)
        ->OnUpdate(&RecoveryDecorationBubble::UpdateElements);
  }

  // Without an expanded target of its template the bubble opens and closes by itself.
  void OnMoved() {
    _expandedTarget ? _expandedTarget->Expand() : OnExpanded();
    Message::Other::Event::Publish("DecorationEvent.ACTION_BUTTON_PRESSED");
  }

  void OnExpanded() {
    TakePositions();
    ShowPriceIndicator();
    if (_dragTarget) {
      _dragTarget->SetPosition({_initialPosition.XY(), _dragTarget->Position().Z});
      _dragTarget->SetActive(true);
    }
    if (_draggableIcon) {
      KeepIconClear();
      _draggableIcon->IsDraggable = true;
    }
    PointAtIcon();
    StartFinger();
  }

  // The icon to drag keeps clear of the counters, as the closed bubble did, where the ruin's point lies under them;
  // the drop area stays on the ruin.
  void KeepIconClear() {
    const Ref<SceneObject> icon = _draggableIcon->Owner();
    const Ref<SceneObject> holder = icon->Parent();
    _draggableIcon->Rest = {};
    icon->SetLocalPosition({});
    const auto rect = icon->GetRect();
    if (!rect || !holder) return;
    const Rect local = rect->LocalRect();
    const Vector2 low = LocalToScreenPoint(*icon, local.Min());
    const Vector2 high = LocalToScreenPoint(*icon, local.Max());
    const Rect onScreen = Rect::FromMinMax(Vector2{std::min(low.X, high.X), std::min(low.Y, high.Y)},
                                           Vector2{std::max(low.X, high.X), std::max(low.Y, high.Y)});
    const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
    const Vector2 shift = InterfaceEdge::ClearanceShift(onScreen, {gap, gap});
    if (shift == Vector2{}) return;
    const Vector2 from = ScreenToLocalPoint(*holder, onScreen.Center());
    const Vector2 to = ScreenToLocalPoint(*holder, onScreen.Center() + shift);
    _draggableIcon->Rest = icon->LocalPosition() + Vector3{to.X - from.X, to.Y - from.Y, 0};
    icon->SetLocalPosition(_draggableIcon->Rest);
  }

  // The introduction's arrow points at what the player is to take: at the bubble while it is closed, and once it is
  // open at the icon to drag, rather than at the price tag, which a tap does nothing on.
  void PointAtIcon() {
    if (!Alive(_pointerPivot) || !_draggableIcon) return;
    const auto icon = _draggableIcon->GetRect();
    if (!icon) return;
    if (!_pointerRest) _pointerRest = _pointerPivot->LocalPosition();
    const Rect area = icon->WorldRect();
    // At the middle of its side, the arrow lies between the icon and the price tag, which its template's room for the
    // arrow holds apart from the icon.
    _pointerPivot->SetPosition({area.Max().X, area.Center().Y, _pointerPivot->Position().Z});
    UpdateElements();
  }

  void PointAtBubble() {
    if (!Alive(_pointerPivot) || !_pointerRest) return;
    _pointerPivot->SetLocalPosition(*std::exchange(_pointerRest, std::nullopt));
    UpdateElements();
  }

  static void UpdateElements() {
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->ElementsModule()->UpdateElementsAfterChange();
  }

  // An open bubble's finger shows the drag from the icon to the drop area again and again until the player takes the
  // icon or the bubble closes. It carries a copy of the icon, as the tools' lessons carry the tool: a bare finger that
  // comes to rest on the ruin reads as a tap there.
  void StartFinger() {
    if (!_finger || !_draggableIcon || !Alive(_draggableIcon->DropArea())) return;
    _finger->SetActive(true);
    MoveFinger();
  }

  void MoveFinger() {
    if (!Alive(_finger) || !_finger->IsActiveInHierarchy() || !_draggableIcon) return;
    const Ref<SceneObject> area = _draggableIcon->DropArea();
    if (!Alive(area)) return;
    _finger->SetPosition(_draggableIcon->Owner()->Position());
    _fingerTween = Tweens::Move(_finger, area->Position(), _fingerDuration);
    _fingerTween->SetDelay(_fingerPause)->OnComplete(Bind(this, &RecoveryDecorationBubble::MoveFinger));
  }

  // Neither the price tag nor the drop area does anything of its own: the drag restores. A tap on them, or an icon let
  // go beside the area, shows the drag once more.
  void ShowDragAgain() {
    if (!_dragTarget || !_dragTarget->IsActiveSelf() || Alive(_fingerTween)) return;
    StartFinger();
  }

  void StopFinger() {
    if (Alive(_fingerTween)) _fingerTween->Kill();
    _fingerTween = nullptr;
    SetActive(_finger, false);
  }

  void OnCollapsed() {
    StopFinger();
    PointAtBubble();
    HidePriceIndicator();
    SetActive(_dragTarget, false);
    if (_draggableIcon) _draggableIcon->IsDraggable = false;
    TakePositions();
    if (_movableComponent) MoveBody(_initialPosition);
    SetActive(_bubbleButton, true);
  }

  void ShowPriceIndicator() {
    const bool free = Model()->Price == 0;
    SetActive(_isFreeText, free);
    SetActive(_priceElement, !free);
    if (_priceText) _priceText->SetText(LocalizationUtility::ToGroupedString(Model()->Price));
  }

  void HidePriceIndicator() {
    SetActive(_isFreeText, false);
    SetActive(_priceElement, false);
  }

  void OnRecovery() {
    StopFinger();
    if (Model()->OnBuilding)
      Model()->OnBuilding(Bind(this, [this] {
        if (_expandedTarget) _expandedTarget->Collapse();
      }));
    Message::Other::Event::Publish("DecorationEvent.ACTION_APPLIED");
  }

  Ref<SceneObject> _isFreeText;
  Ref<SceneObject> _priceElement;
  Ref<TextTarget> _priceText;
  Ref<SceneObject> _dragTarget;
  Ref<DraggableIcon> _draggableIcon;
  float _moveDuration = 0.2f;
  Ref<Button> _bubbleButton;
  Ref<Image> _itemIcon;
  Ref<SceneObject> _movableComponent;
  Ref<SingleExpandedTarget> _expandedTarget;
  Ref<SceneObject> _finger;  // Its picture hangs from its point.
  Ref<Image> _fingerIcon;    // The copy of the icon that the finger carries.
  float _fingerDuration = 1.0f;
  float _fingerPause = 0.4f;
  Ref<Tween> _fingerTween;
  Ref<SceneObject> _pointerPivot;  // Only the introduction's template has one: where its arrow points.
  std::optional<Vector3> _pointerRest;
  Vector2 _pointerRoom;  // How much further the open price tag stands from the icon, to leave the arrow room.
  std::vector<Ref<Button>> _hintButtons;  // What a player may tap in place of the drag: it shows the drag again.

  Vector3 _onClickPosition;
  Vector3 _initialPosition;

  STORED(RecoveryDecorationBubble, BaseUiElement, _isFreeText, _priceElement, _priceText, _dragTarget, _draggableIcon,
         _moveDuration, _bubbleButton, _itemIcon, _movableComponent, _expandedTarget, _finger, _fingerIcon,
         _fingerDuration, _fingerPause, _pointerPivot, _pointerRoom, _hintButtons);
};

REGISTER_STORED(DraggableIcon);
REGISTER_STORED(RecoveryDecorationBubble);

}  // namespace Tidewell
