/*
 * Backs two kinds of panel: one passes interactability to a canvas group that validation finds or
 * adds, the other uses its object's own active flag as its shown state.
 */
#include "game/ui/framework/element/ui_component.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

namespace {

template <class T>
void FillFrom(SceneObject& owner, Ref<T>& field) {
  // A reference that is already set stays; a component is added only when the object has none.
  if (!field) field = owner.GetComponent<T>();
  if (!field) field = owner.AddComponent<T>();
}

}  // namespace

bool UiComponent::Interactable() const { return CanvasGroup->IsInteractable(); }

void UiComponent::SetInteractable(bool isInteractable) { CanvasGroup->SetInteractable(isInteractable); }

void UiComponent::OnValidate() {
  FillFrom(*Owner(), Canvas);
  FillFrom(*Owner(), CanvasGroup);
}

bool UIElement::IsShown() const { return Owner()->IsActiveSelf(); }

void UIElement::Show() {
  // Showing twice in a row runs OnShow once.
  if (IsShown()) return;
  Owner()->SetActive(true);
  OnShow();
}

void UIElement::Hide() {
  if (!IsShown()) return;
  Owner()->SetActive(false);
  OnHide();
}

REGISTER_STORED(UiComponent);
REGISTER_STORED(UIElement);

}  // namespace Tidewell
