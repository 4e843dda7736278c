#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class TextLabel;

// Gives the labels below it one size of lettering: the largest at which each of them fits its box. A row of buttons
// keeps to one size where a language has a longer word for one of them. Where the row shares its holder with other
// texts, `_labels` names the ones that go together. Over a row of entries, `_byName` has the labels of one name share
// their size, apart from the others: each entry's title with the other titles, its time with the other times.
//
// It fits again only once something that it reads has changed: it watches its object, or the labels that it names.
class TextSizeGroup final : public Component {
  void OnEnable() override;
  void OnDisable() override;
  std::vector<SceneObject*> Watched() const;
  uint64_t WatchedVersion() const;
  void Fit();

  std::vector<Ref<TextLabel>> _labels;
  bool _byName = false;
  uint64_t _fitted = 0;  // The watched version that the last fit saw.

  STORED(TextSizeGroup, Component, _labels, _byName);
};

}  // namespace Tidewell
