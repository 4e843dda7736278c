#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class ILocationItem;

// Runs the photo hunt on the spot the player tapped: the camera, the dial, the spins and their price.
class IPhotoHuntProvider : public LogicProviderInterface<IPhotoHuntProvider> {
public:
  virtual void SetLocationItem(const Ref<ILocationItem>& locationItem) = 0;
};

}  // namespace Tidewell
