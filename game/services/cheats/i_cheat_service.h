#pragma once

#include <any>

#include "base/object/enum.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class IDataContainer;

// The switches with which a tester changes how the game plays.
enum class CheatParameters { Speedup = 0, ClickBomb = 1, Tooltips = 3, ActionsDelay = 4 };
ENUM_NAMES(CheatParameters, Speedup, ClickBomb, Tooltips, ActionsDelay);

// The panels of the debug button that a cheat switches on and off.
enum class CheatGroup { Localization = 0 };
ENUM_NAMES(CheatGroup, Localization);

struct CheatValue {
  // Nothing unless the switch is on and carries a T.
  template <class T>
  std::optional<T> TryGet() const {
    const T* const value = Enabled ? std::any_cast<T>(&Value) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
  }

  bool Enabled = false;
  std::any Value;
};

// The testers' tools. While they are off, every switch reads as off and cannot be set.
class ICheatService : public ServiceInterface<ICheatService> {
public:
  virtual bool IsCheatEnabled() const = 0;
  virtual CheatValue GetCheat(CheatParameters parameter) const = 0;
  virtual void SetCheat(CheatParameters parameter, CheatValue value) = 0;

  // Made-up data that cheats leave for features to find.
  virtual Ref<IDataContainer> AbstractContainer() const = 0;

  // Opens the list of cheats, and does not wait for it.
  virtual void ShowDebugPopup() = 0;
  // Shows or hides a panel of the debug button.
  virtual void ToggleCheatGroup(CheatGroup group) = 0;
};

// For gameplay code: without the service, everything is off.
namespace CheatUtility {

Ref<ICheatService> Service();
bool IsCheatEnabled();
bool IsCheatEnabled(CheatParameters parameter);
CheatValue GetCheat(CheatParameters parameter);

// How much faster characters move.
float GetTimeScale();

}  // namespace CheatUtility

}  // namespace Tidewell
