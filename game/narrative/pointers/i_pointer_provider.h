#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// Shows the pointers of tutorials and hints over items and the interface.
class IPointerProvider : public LogicProviderInterface<IPointerProvider> {};

}  // namespace Tidewell
