#pragma once

#include "base/object/enum.h"
#include "base/stored/asset_reference.h"
#include "base/stored/stored.h"

namespace Tidewell {

enum class LocationCharacterActionType { Stand, Walk, AxeWork, ShovelWork, PickWork, Action, Idle };
ENUM_NAMES(LocationCharacterActionType, Stand, Walk, AxeWork, ShovelWork, PickWork, Action, Idle);

// What the player's figure plays while it works on an item, and the sound of it.
struct LocationCharacterActionData {
  LocationCharacterActionType _actionType = LocationCharacterActionType::Stand;
  AssetReference _actionClip;

  STORED_RECORD(_actionType, _actionClip);
};

// A state whose item the figure works on before it gives way.
class IStateWithCharacterAction : public virtual Object {
public:
  virtual const LocationCharacterActionData& CharacterActionData() const = 0;
  // How many times the work is played.
  virtual int ActionIterations() const = 0;
};

}  // namespace Tidewell
