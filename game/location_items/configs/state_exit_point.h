#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

class IAction;

// What happens when a state leaves by one of its ways out. The id is a value of that state's own enum.
class StateExitPoint {
public:
  int ExitPointId() const { return _exitPointId; }
  const Ref<IAction>& GetAction() const { return _action; }

private:
  int _exitPointId = 0;
  Ref<IAction> _action;

  STORED_RECORD(_exitPointId, _action);
};

}  // namespace Tidewell
