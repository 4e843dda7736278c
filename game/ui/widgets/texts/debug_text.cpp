#include "game/ui/widgets/texts/debug_text.h"

#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_text.h"

namespace Tidewell {

REGISTER_STORED(DebugText);

const std::string& DebugText::Text() { return Content()->Text(); }

void DebugText::SetText(std::string text) { Content()->SetText(std::move(text)); }

void DebugText::OnDestroy() {
  if (_text) _text->Owner()->Destroy();
}

const Ref<WorldText>& DebugText::Content() {
  if (_text) return _text;
  const auto content = Assets::Load<SceneObject>("Prefabs/DebugTextContent")->Instantiate(Owner());
  content->SetName("Content");
  return _text = content->GetComponent<WorldText>();
}

}  // namespace Tidewell
