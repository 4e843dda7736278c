#pragma once

#include <functional>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class ILocationDescriptionConfig;
class ILocationModel;

// One request to bring a location onto the screen.
struct LocationLoadData {
  std::string LocationUid;
  // Blank keeps the map that the location's record names; another one puts the location on that map first.
  std::string LocationMapUid;
  Ref<ILocationDescriptionConfig> LocationDescriptionConfig;
  // Given to the map change in place of clearing the location's items.
  std::function<void(Ref<ILocationModel>)> OnLocationMapModelUpdate;
};

}  // namespace Tidewell
