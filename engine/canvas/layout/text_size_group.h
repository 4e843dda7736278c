#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

// Gives the labels below it one size of lettering: the largest at which each of them fits its box. A row of buttons
// keeps to one size where a language has a longer word for one of them.
class TextSizeGroup final : public Component {
  void OnEnable() override;
  void OnDisable() override;
  void Fit() const;

  STORED(TextSizeGroup, Component);
};

}  // namespace Tidewell
