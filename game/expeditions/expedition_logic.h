#pragma once

#include <cstdint>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class LocationExplodingItems;

// The rules of an expedition map, as its items and its explosions see them.
class IExpeditionLogic : public virtual Object {
public:
  // Fills `result` with what a blast of `damage` at `axialPosition` removes, sets off and wears down.
  virtual void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                        const Ref<LocationExplodingItems>& result) = 0;
};

// Tells the logic of an event's map from the town's.
class IEventLocationLogic : public virtual Object {};

// Tells the logic of a temporary expedition's map from that of a permanent one.
class ITemporaryExpeditionLocationLogicProvider : public virtual Object {};

}  // namespace Tidewell
