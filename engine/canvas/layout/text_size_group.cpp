#include "engine/canvas/layout/text_size_group.h"

#include <algorithm>
#include <optional>

#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(TextSizeGroup);

// After the layout, so that every box has its size for this frame.
void TextSizeGroup::OnEnable() { WhileEnabled(Loop::On(Stage::Layout).Subscribe(this, &TextSizeGroup::Fit, 50)); }

void TextSizeGroup::OnDisable() {
  for (const auto& label : _labels.empty() ? Owner()->GetComponentsInChildren<TextLabel>(Inactive::Include) : _labels)
    if (label) label->SetSharedFontSize(std::nullopt);
}

void TextSizeGroup::Fit() const {
  std::vector<Ref<TextLabel>> labels = _labels.empty() ? Owner()->GetComponentsInChildren<TextLabel>() : _labels;
  std::erase_if(labels, [](const Ref<TextLabel>& label) { return !label || !label->IsActiveAndEnabled(); });
  std::optional<float> shared;
  for (const auto& label : labels)
    if (!label->Text().empty()) shared = std::min(shared.value_or(label->FontSize()), label->FittingFontSize());
  for (const auto& label : labels) label->SetSharedFontSize(shared);
}

}  // namespace Tidewell
