#pragma once

#include "game/core/bus/base_message.h"
#include "game/economy/insects/insect_type.h"

// Insects on their way between house and plant.
namespace Tidewell::Message::Insect {

struct ResourceMoved : BaseMessage<ResourceMoved> {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t HouseId = 0;
  uint32_t HouseSlotId = 0;
};
struct LandedToPlant : BaseMessage<LandedToPlant> {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t HouseId = 0;
};
struct LandedToHouse : BaseMessage<LandedToHouse> {
  uint32_t HouseId = 0;
};
struct TakeOffFromHouse : BaseMessage<TakeOffFromHouse> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
};
struct TakeOffFromPlant : BaseMessage<TakeOffFromPlant> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
};
struct SpeedUp : BaseMessage<SpeedUp> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
};
struct Bought : BaseMessage<Bought> {
  uint32_t ItemId = 0;
  int64_t Insects = 0;
};
struct InsectOrPlantAdded : BaseMessage<InsectOrPlantAdded> {
  Tidewell::InsectType InsectType{};
};

}  // namespace Tidewell::Message::Insect
