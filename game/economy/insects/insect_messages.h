/*
 * Defines the messages by which houses, plants and flying insects tell each other about trips,
 * speed-ups and purchases. Targets names the ids whose subscribers are addressed. Where it returns
 * a span, that points into the message itself and is valid only as long as the message.
 */
#pragma once

#include <array>
#include <span>

#include "game/core/bus/base_message.h"
#include "game/economy/insects/insect_type.h"

// Insects on their way between house and plant. Each is aimed at the house or plant it concerns, and a speed-up at
// both.
namespace Tidewell::Message::Insect {

// Books a trip for one insect: HouseSlotId is its index among the slots of the house view.
struct ResourceMoved : BaseMessage<ResourceMoved> {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t HouseId = 0;
  uint32_t HouseSlotId = 0;
  std::span<const EventKey> Targets() const { return {&HouseId, 1}; }
};
struct LandedToPlant : BaseMessage<LandedToPlant> {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t HouseId = 0;
  std::span<const EventKey> Targets() const { return {&PlantId, 1}; }
};
struct LandedToHouse : BaseMessage<LandedToHouse> {
  uint32_t HouseId = 0;
  std::span<const EventKey> Targets() const { return {&HouseId, 1}; }
};
struct TakeOffFromHouse : BaseMessage<TakeOffFromHouse> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
  std::span<const EventKey> Targets() const { return {&HouseId, 1}; }
};
struct TakeOffFromPlant : BaseMessage<TakeOffFromPlant> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
  std::span<const EventKey> Targets() const { return {&PlantId, 1}; }
};
struct SpeedUp : BaseMessage<SpeedUp> {
  uint32_t HouseId = 0;
  uint32_t PlantId = 0;
  // Returns copies in an array, as two separate fields cannot form one span. Subscribers compare
  // HouseId to learn which role they have.
  std::array<EventKey, 2> Targets() const { return {HouseId, PlantId}; }
};
struct Bought : BaseMessage<Bought> {
  uint32_t ItemId = 0;
  int64_t Insects = 0;
  std::span<const EventKey> Targets() const { return {&ItemId, 1}; }
};
// Names no targets, as it concerns a type of insect and not one item.
struct InsectOrPlantAdded : BaseMessage<InsectOrPlantAdded> {
  Tidewell::InsectType InsectType{};
};

}  // namespace Tidewell::Message::Insect
