#pragma once

#include "game/core/providers/base_provider.h"

namespace Tidewell {

class IRoutineProvider : public LogicProviderInterface<IRoutineProvider> {};

// Does nothing; it is a point in the start order that other providers can wait for.
class RoutineProvider final : public BaseProvider, public IRoutineProvider {
  Task<> OnRun() override { return {}; }

  STORED(RoutineProvider, BaseProvider);
};

}  // namespace Tidewell
