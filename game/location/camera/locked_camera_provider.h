#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// Pins the world camera over the origin, and keeps it locked for as long as it runs.
class ILockedCameraProvider : public LogicProviderInterface<ILockedCameraProvider> {};

}  // namespace Tidewell
