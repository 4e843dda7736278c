#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class TextLabel;

// Gives the labels below it one size of lettering: the largest at which each of them fits its box. A row of buttons
// keeps to one size where a language has a longer word for one of them. Where the row shares its holder with other
// texts, `_labels` names the ones that go together. Over a row of entries, `_byName` has the labels of one name share
// their size, apart from the others: each entry's title with the other titles, its time with the other times.
class TextSizeGroup final : public Component {
  void OnEnable() override;
  void OnDisable() override;
  void Fit() const;

  std::vector<Ref<TextLabel>> _labels;
  bool _byName = false;

  STORED(TextSizeGroup, Component, _labels, _byName);
};

}  // namespace Tidewell
