/*
 * Records a new mark before announcing it, so listeners already find it in Marks().
 */
#include "game/ui/targets/mark_target.h"

#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

void MarkTarget::AddMark(const std::string& mark) {
  _marks.push_back(mark);
  AddMarkEvent.Invoke(this, mark);
}

REGISTER_STORED(MarkTarget);

}  // namespace Tidewell
