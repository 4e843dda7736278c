#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class TextLabel;

// Gives the labels below it one size of lettering: the largest at which each of them fits its box. A row of buttons
// keeps to one size where a language has a longer word for one of them. Where the row shares its holder with other
// texts, `_labels` names the ones that go together.
class TextSizeGroup final : public Component {
  void OnEnable() override;
  void OnDisable() override;
  void Fit() const;

  std::vector<Ref<TextLabel>> _labels;

  STORED(TextSizeGroup, Component, _labels);
};

}  // namespace Tidewell
