#pragma once

#include "base/object/object.h"

namespace Tidewell {

class IUiElement;

// A slot of a popup that itself flies to the counter, instead of a fresh icon.
class IPredefinedEffectElement : public virtual Object {
public:
  virtual Ref<IUiElement> Parent() const = 0;

  // The effect has taken the element over.
  virtual void OnEffectPlayed() = 0;
};

}  // namespace Tidewell
