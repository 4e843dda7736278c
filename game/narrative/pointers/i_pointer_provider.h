#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class IShopPointerModule;
class PointerTurns;

// Owns the modules that show the pointers of tutorials and hints over items and the interface.
class IPointerProvider : public LogicProviderInterface<IPointerProvider> {
public:
  // The shop's own module; null while the shop brings none.
  virtual Ref<IShopPointerModule> ShopPointerModule() const = 0;
  // Which of the lessons' arrows points now.
  virtual Ref<PointerTurns> Turns() const = 0;
};

}  // namespace Tidewell
