#pragma once

#include "game/narrative/nodes/base_condition.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/mark_handler.h"

namespace Tidewell {

// The base of conditions about an element of the interface.
class BaseUiElementCondition : public BaseCondition {
protected:
  // The first element of exactly the class T that is on screen, or null.
  template <class T>
  static Ref<T> TryGetUiElement() {
    const Ref<MarkHandler> marks = MarkHandler::Current();
    const Ref<MarkTarget> target = marks ? marks->TryGetByElementType<T>() : nullptr;
    return target ? As<T>(target->Element()) : nullptr;
  }

  STORED(BaseUiElementCondition, BaseCondition);
};

}  // namespace Tidewell
