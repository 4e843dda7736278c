#pragma once

#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

// What else that happens hides a tooltip.
enum class TooltipBehaviourFlags {
  None = 0,
  HideOnPointerDownOutside = 1,  // A press on another element.
  HideOnPrepared = 2,            // Another element, except a bubble, starts to show.
  HideWithPopup = 4,
  HideOnClickOutside = 8,
};
ENUM_NAMES(TooltipBehaviourFlags, None, HideOnPointerDownOutside, HideOnPrepared, HideWithPopup, HideOnClickOutside);
ENUM_FLAGS(TooltipBehaviourFlags);

// A model that overrides its presenter's default flags.
class IUiTooltipModel : public virtual Object {
public:
  virtual TooltipBehaviourFlags BehaviourFlags() const = 0;
};

enum class UIInteractionType { PointerClick, PointerDown };
ENUM_NAMES(UIInteractionType, PointerClick, PointerDown);

// A model that picks the gesture of a LayoutTooltipPresenter.
class IUIInteractionTypeHolder : public virtual Object {
public:
  UIInteractionType InteractionType = UIInteractionType::PointerClick;
};

}  // namespace Tidewell
