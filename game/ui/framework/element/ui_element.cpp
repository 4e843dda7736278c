/*
 * Describes elements for logs and destroys their objects, accepting an element that is null or
 * already gone.
 */
#include "game/ui/framework/element/ui_element.h"

#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

std::string GetTextInfo(const Ref<IUiElement>& element) {
  if (!Alive(element)) return "[IUiElement](SceneObject: null)";
  const auto model = element->Model();
  const auto object = element->GetSceneObject();
  // A live element of type Foo with no model, on an object named Bar, gives "[Foo](Model: null,
  // SceneObject: Bar)".
  return Format("[{}](Model: {}, SceneObject: {})", element->TypeName(), model ? model->TypeName() : "null",
                Alive(object) ? object->Name() : "null");
}

std::string DescribeFailure(const Ref<IUiElement>& element, const std::exception& error) {
  return Format(" \nElement: '{}'\n{}", GetTextInfo(element), error.what());
}

void DestroyElement(const Ref<IUiElement>& element) {
  if (Alive(element)) element->GetSceneObject()->Destroy();
}

}  // namespace Tidewell
