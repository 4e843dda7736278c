#pragma once

#include "game/core/providers/logic_module.h"

namespace Tidewell {

// Switches something on for the players of one cohort.
class IAbTestLogicModule : public virtual ILogicModule {
public:
  // The player has left the cohort; a release follows.
  virtual Task<> Close() = 0;
};

// T is the interface by which features ask for the module.
template <class T>
class AbTestModuleBase : public BaseLogicModule, public IAbTestLogicModule, public T {
public:
  Task<> Close() final { return OnClose(); }

protected:
  virtual Task<> OnClose() { return {}; }
};

}  // namespace Tidewell
