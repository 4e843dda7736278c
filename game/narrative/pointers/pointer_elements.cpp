#include <utility>
#include <vector>

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/loop/loop.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// An arrow over something on the map. The framework keeps it at its model's pivot, and it takes that pivot's turn, so
// that a pivot turned by 90 degrees makes it point from the side. Over a bubble, the bubble keeps the arrow's room
// clear of the interface with its own, so that the arrow never covers a counter.
class Pointer final : public BaseUiElement<PointerModel> {
  void OnShow() override {
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
    if (Alive(pivot)) Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
  }

  void OnSetVisible(bool isVisible, bool /*force*/) override {
    if (!isVisible) return Release();
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? model->TryGetPivot() : nullptr;
    const auto root = Alive(pivot) ? pivot->RootGameObject() : nullptr;
    const auto bubble = Alive(root) ? root->GetComponent<UiElementCore>() : nullptr;
    const auto rect = GetRect();
    if (!bubble || bubble.Get() == this || !rect) return;
    _over = bubble;
    bubble->HoldRoomAbove(rect->LocalRect().Height);
  }

  void OnHide() override { Release(); }

  void Release() {
    if (const auto bubble = std::exchange(_over, nullptr).Lock(); Alive(bubble)) bubble->HoldRoomAbove(0);
  }

  Weak<UiElementCore> _over;

  STORED(Pointer, BaseUiElement);
};

// An arrow over a part of the interface. It takes the turn and the mirroring of the pivot it points at, so that
// content aims it by turning that pivot. At a row of a scrolled list it goes with the row as the list moves, and
// waits out of sight while the row is out of the list's view.
class UiPointer final : public BaseUiElement<UiPointerModel> {
  // A scrolled list that holds the pivot, and the row of its content that the pivot lies in. A list that lends its
  // rows' elements to others as they scroll by moves the pivot to another row: the arrow then no longer shows.
  struct HoldingList {
    Weak<ScrollRect> Scroll;
    Weak<SceneObject> Row;
  };

  void OnShow() override {
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
    if (!Alive(pivot)) return;
    _pivot = pivot;
    Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
    Owner()->SetLocalScale(pivot->Owner()->LocalScale());
    // An arrow whose pivot is put away with its part of the interface would point at nothing there.
    if (const auto marked = As<ElementPivot>(pivot)) {
      EngineEvents() += marked->ActiveChanged.Subscribe(this, &UiPointer::OnPivotActiveChanged);
      _pivotActive = marked->Owner()->IsActiveInHierarchy();
    }
    FollowLists(pivot->Owner());
    ShowArrow();
  }

  void FollowLists(const Ref<SceneObject>& pivot) {
    _lists.clear();
    for (auto object = pivot->Parent(); object; object = object->Parent()) {
      const auto scroll = object->GetComponent<ScrollRect>();
      if (!scroll) continue;
      EngineEvents() += scroll->OnValueChanged.Subscribe(this, &UiPointer::OnListScrolled);
      _lists.push_back({scroll, RowOf(pivot, scroll)});
    }
    // A list laid out anew, or grown by rows above, moves the row without a scroll.
    if (!_lists.empty()) EngineEvents() += Loop::On(Stage::LateFrame).Subscribe(this, &UiPointer::OnLateFrame);
  }

  static Ref<SceneObject> RowOf(const Ref<SceneObject>& pivot, const Ref<ScrollRect>& scroll) {
    const auto content = scroll->Content() ? scroll->Content()->Owner() : nullptr;
    for (auto object = pivot; object && content; object = object->Parent())
      if (object->Parent() == content) return object;
    return nullptr;
  }

  void OnPivotActiveChanged(bool active) {
    _pivotActive = active;
    ShowArrow();
  }

  void OnListScrolled() {
    UpdatePosition();
    ShowArrow();
  }

  void OnLateFrame() {
    const auto pivot = _pivot.Lock();
    if (!Alive(pivot) || pivot->Owner()->Position() == _placedAt) return;
    OnListScrolled();
  }

  bool PivotInView() const {
    const auto pivot = _pivot.Lock();
    if (!Alive(pivot)) return false;
    const auto marked = As<IPivot>(pivot);
    const Vector3 point = marked ? marked->WorldPosition() : pivot->Owner()->Position();
    for (const auto& list : _lists) {
      const auto scroll = list.Scroll.Lock();
      if (!Alive(scroll)) continue;
      if (RowOf(pivot->Owner(), scroll) != list.Row.Lock()) return false;
      const auto viewport = scroll->Viewport();
      const Rect view = viewport->LocalRect();
      const Rect near{view.X - IN_VIEW_MARGIN, view.Y - IN_VIEW_MARGIN, view.Width + 2 * IN_VIEW_MARGIN,
                      view.Height + 2 * IN_VIEW_MARGIN};
      if (!near.Contains(viewport->Owner()->InverseTransformPoint(point).XY())) return false;
    }
    return true;
  }

  void ShowArrow() {
    if (const auto pivot = _pivot.Lock(); Alive(pivot)) _placedAt = pivot->Owner()->Position();
    const bool shown = _pivotActive && PivotInView();
    for (const auto& part : Owner()->Children()) part->SetActive(shown);
  }

  // A pivot a little beside its row, as one that points at a slot from its side, is in view while the row is.
  static constexpr float IN_VIEW_MARGIN = 8;

  Weak<Component> _pivot;
  std::vector<HoldingList> _lists;
  Vector3 _placedAt;  // Where the pivot stood when the arrow last looked.
  bool _pivotActive = true;

  STORED(UiPointer, BaseUiElement);
};

REGISTER_STORED(Pointer);
REGISTER_STORED(UiPointer);

}  // namespace Tidewell
