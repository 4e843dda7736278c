#pragma once

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/stored/asset_reference.h"
#include "base/time/time_span.h"

namespace Tidewell {

class ILocationItem;

// Plays an effect and a sound on an item, once; either may be left out.
struct ShowLocationItemEffectCommand {
  Task<> Execute(this ShowLocationItemEffectCommand self);

  Ref<ILocationItem> Item;
  AssetReference EffectReference;
  Vector3 EffectOffset;
  Vector3 EffectScale = Vector3::One();
  TimeSpan EffectLifetime{};
  AssetReference Sound;
};

}  // namespace Tidewell
