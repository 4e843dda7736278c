#pragma once

#include <string>

#include "game/core/bus/base_message.h"

namespace Tidewell {
class IAnimalConfig;
}  // namespace Tidewell

// The eco park's regions and animals.
namespace Tidewell::Message::EcoPark {

struct RegionRemove : BaseMessage<RegionRemove> {
  std::string RegionUid;
};
struct Rescue : BaseMessage<Rescue> {
  Ref<IAnimalConfig> AnimalConfig;
};

}  // namespace Tidewell::Message::EcoPark
