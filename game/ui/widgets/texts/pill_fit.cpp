#include "game/ui/widgets/texts/pill_fit.h"

#include <algorithm>

#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void PillFit::Fit(const Ref<TextTarget>& time, const Ref<RectTransform>& element) {
  const Ref<TextLabel> label = time ? time->Label() : nullptr;
  const Ref<SceneObject> pillObject = label ? label->Owner()->Parent() : nullptr;
  const Ref<RectTransform> pill = pillObject ? pillObject->GetRect() : nullptr;
  const Ref<RectTransform> text = label ? label->GetRect() : nullptr;
  if (!pill || !text) return;
  if (!_pillWidth) _pillWidth = pill->Size().X;
  if (!_elementWidth && element) _elementWidth = element->Size().X;
  // The text fills the pill within its margins, which stay as they are.
  const float margins = pill->Size().X - text->Size().X;
  const float width = std::max(*_pillWidth, label->PreferredWidth() + margins);
  if (width == pill->Size().X) return;
  pill->SetSize({width, pill->Size().Y});
  if (!element) return;
  element->SetSize({*_elementWidth + (width - *_pillWidth), element->Size().Y});
  Layout::MarkForRebuild(element->Owner());  // The row that holds it places its elements again.
}

}  // namespace Tidewell
