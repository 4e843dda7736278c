#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

class ElementPivot;

// Labels a part of the interface, so that code which knows nothing of its template can find it.
class MarkTarget final : public BaseUiTarget {
public:
  const std::vector<std::string>& Marks() const { return _marks; }
  // Further places at which a pointer may point.
  const std::vector<Ref<ElementPivot>>& Pivots() const { return _pivots; }
  void AddMark(const std::string& mark);

  Event<Ref<MarkTarget>, std::string> AddMarkEvent;

private:
  std::vector<std::string> _marks;
  std::vector<Ref<ElementPivot>> _pivots;

  STORED(MarkTarget, BaseUiTarget, _marks, _pivots);
};

}  // namespace Tidewell
