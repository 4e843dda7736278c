#include "engine/canvas/layout/text_size_group.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(TextSizeGroup);

// After the layout, so that every box has its size for this frame.
void TextSizeGroup::OnEnable() {
  for (SceneObject* watched : Watched()) watched->Watch();
  _fitted = 0;
  WhileEnabled(Loop::On(Stage::Layout).Subscribe(this, &TextSizeGroup::Fit, 50));
}

void TextSizeGroup::OnDisable() {
  for (SceneObject* watched : Watched()) watched->Unwatch();
  for (const auto& label : _labels.empty() ? Owner()->GetComponentsInChildren<TextLabel>(Inactive::Include) : _labels)
    if (label) label->SetSharedFontSize(std::nullopt);
}

std::vector<SceneObject*> TextSizeGroup::Watched() const {
  if (_labels.empty()) return {Owner().Get()};
  std::vector<SceneObject*> watched;
  for (const auto& label : _labels)
    if (label) watched.push_back(label->Owner().Get());
  return watched;
}

// Every change counts up from the last, so the newest of the watched objects' versions moves at any of theirs.
uint64_t TextSizeGroup::WatchedVersion() const {
  if (_labels.empty()) return Owner()->WatchedVersion();
  uint64_t version = 0;
  for (const auto& label : _labels)
    if (label) version = std::max(version, label->Owner()->WatchedVersion());
  return version;
}

void TextSizeGroup::Fit() {
  if (WatchedVersion() == _fitted) return;
  std::vector<Ref<TextLabel>> labels = _labels.empty() ? Owner()->GetComponentsInChildren<TextLabel>() : _labels;
  std::erase_if(labels, [](const Ref<TextLabel>& label) { return !label || !label->IsActiveAndEnabled(); });
  // A group further in, as an entry's row of buttons, keeps its own labels.
  if (_byName)
    std::erase_if(labels, [this](const Ref<TextLabel>& label) {
      return label->Owner()->GetComponentInParent<TextSizeGroup>().Get() != this;
    });
  std::map<std::string_view, std::optional<float>> shared;
  const auto keyOf = [this](const TextLabel& label) { return _byName ? std::string_view(label.Owner()->Name()) : ""; };
  for (const auto& label : labels)
    if (!label->Text().empty()) {
      std::optional<float>& size = shared[keyOf(*label)];
      size = std::min(size.value_or(label->FontSize()), label->FittingFontSize());
    }
  for (const auto& label : labels) label->SetSharedFontSize(shared[keyOf(*label)]);
  // The sizes it set count as seen.
  _fitted = WatchedVersion();
}

}  // namespace Tidewell
