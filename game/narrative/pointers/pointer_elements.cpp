#include <utility>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// An arrow over something on the map. The framework keeps it at its model's pivot. Over a bubble, the bubble keeps the
// arrow's room clear of the interface with its own, so that the arrow never covers a counter.
class Pointer final : public BaseUiElement<PointerModel> {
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
// content aims it by turning that pivot.
class UiPointer final : public BaseUiElement<UiPointerModel> {
  void OnShow() override {
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
    if (!Alive(pivot)) return;
    Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
    Owner()->SetLocalScale(pivot->Owner()->LocalScale());
    // An arrow whose pivot is put away with its part of the interface would point at nothing there.
    if (const auto marked = As<ElementPivot>(pivot)) {
      EngineEvents() += marked->ActiveChanged.Subscribe(this, &UiPointer::ShowArrow);
      ShowArrow(marked->Owner()->IsActiveInHierarchy());
    }
  }

  void ShowArrow(bool shown) {
    for (const auto& part : Owner()->Children()) part->SetActive(shown);
  }

  STORED(UiPointer, BaseUiElement);
};

REGISTER_STORED(Pointer);
REGISTER_STORED(UiPointer);

}  // namespace Tidewell
