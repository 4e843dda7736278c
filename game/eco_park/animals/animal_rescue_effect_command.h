#pragma once

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/math/vector.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

// Plays the rescue effect at a place on the map: makes the effect there, moves the camera to the cell, lets the
// effect call the landing back as it plays, and removes the effect once it is over. A template without the effect's
// behaviour is made and left in place, and the command ends at once.
struct AnimalRescueEffectCommand {
  AnimalRescueEffectCommand(Vector3 worldPosition, Vector2Int axialPosition, AssetReference effectPrefab,
                            Action landingAction)
      : _effectPrefab(std::move(effectPrefab)),
        _worldPosition(worldPosition),
        _axialPosition(axialPosition),
        _landingAction(std::move(landingAction)) {}

  Task<> Execute(this AnimalRescueEffectCommand self);

private:
  AssetReference _effectPrefab;
  Vector3 _worldPosition;
  Vector2Int _axialPosition;
  Action _landingAction;
};

}  // namespace Tidewell
