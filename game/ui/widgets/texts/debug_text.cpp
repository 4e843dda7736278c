/*
 * Shows a note as a WorldText on an object of its own, made from a prefab at first need and then
 * kept in _text.
 */
#include "game/ui/widgets/texts/debug_text.h"

#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_text.h"
#include "game/core/scene/scene_objects.h"

namespace Tidewell {

REGISTER_STORED(DebugText);

const std::string& DebugText::Text() { return Content()->Text(); }

void DebugText::SetText(std::string text) { Content()->SetText(std::move(text)); }

void DebugText::OnDestroy() {
  // The text's object would outlive this component when only the component is destroyed, as
  // SetDebugText does for a blank text.
  if (_text) _text->Owner()->Destroy();
}

const Ref<WorldText>& DebugText::Content() {
  // OnAwake and SetText may come in either order: the first creates the content, the other finds
  // it here.
  if (_text) return _text;
  const auto content = Assets::Load<SceneObject>("Prefabs/DebugTextContent")->Instantiate(Owner());
  content->SetName("Content");
  return _text = content->GetComponent<WorldText>();
}

void SetDebugText(const Ref<SceneObject>& object, const std::string& text) {
  if (!IsBlank(text))
    GetOrAddComponent<DebugText>(object)->SetText(text);
  else if (const auto shown = object->GetComponent<DebugText>())
    shown->Destroy();
}

}  // namespace Tidewell
