#pragma once

#include "game/core/services/i_service.h"

namespace Tidewell {

class SelectableSkinsModule;

// Owns the player's choice of skins. It runs after the town's skins have been registered.
class ISkinService : public ServiceInterface<ISkinService> {
public:
  virtual const Ref<SelectableSkinsModule>& GetSelectableSkinsModule() const = 0;

  // Stop and resume the showing of the chosen skins, as for a visit; the choices themselves stay.
  virtual Task<> DeactivateActiveSkins() = 0;
  virtual Task<> ActivateDeactivatedSkins() = 0;
};

}  // namespace Tidewell
