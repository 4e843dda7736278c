#pragma once

#include "base/object/object.h"
#include "game/economy/tools/interaction_mask.h"

namespace Tidewell {

class IView;

// Something on the map that a dragged tool can meet.
class IToolTarget : public virtual Object {
public:
  virtual InteractionMask GetInteractionMask() const = 0;
  virtual Ref<IView> View() = 0;
};

}  // namespace Tidewell
