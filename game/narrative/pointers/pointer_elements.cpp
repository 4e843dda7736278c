#include "engine/scene/scene_object.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// An arrow over something on the map. The framework keeps it at its model's pivot.
class Pointer final : public BaseUiElement<PointerModel> {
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
