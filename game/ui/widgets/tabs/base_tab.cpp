/*
 * Climbs an object's ancestors to its root UI element, and hides that element through its model.
 */
#include "game/ui/widgets/tabs/base_tab.h"

#include "engine/scene/scene_object.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {

Ref<IUiElement> FindRootUiElement(const SceneObject& object) {
  Ref<IUiElement> element;
  for (auto above = object.Parent(); above; above = above->Parent()) {
    // Overwritten at each step, so without a root the topmost ancestor decides, even if it has no
    // element and a lower one does.
    element = above->GetComponent<IUiElement>();
    if (Alive(element) && element->RootType() != UiElementRootType::NotRoot) break;
  }
  return element;
}

void HideRootUiElement(const SceneObject& object) {
  HideElementCommand(FindRootUiElement(object)->Model()).Execute().Forget();
}

}  // namespace Tidewell
