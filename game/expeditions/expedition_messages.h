/*
 * Declares the messages by which expedition maps, their items and the voyages notify one another.
 * Each is a plain struct whose fields are its payload, and several concern one item, named by its
 * id or its model.
 */
#pragma once

#include <span>

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class ExpeditionContext;
class ILocationItemModel;
}  // namespace Tidewell

// Expedition maps, and the voyages from the stone pier.
namespace Tidewell::Message::Expedition {

struct NotEnoughtEnergy : BaseMessage<NotEnoughtEnergy> {};
struct ExpeditionIconClicked : BaseMessage<ExpeditionIconClicked> {};
struct ExpeditionMessagesUpdated : BaseMessage<ExpeditionMessagesUpdated> {};
struct BoxLoaded : BaseMessage<BoxLoaded> {
  Ref<ExpeditionContext> Context;
};
struct Arrived : BaseMessage<Arrived> {
  Ref<ExpeditionContext> Context;
};
struct StartedExplore : BaseMessage<StartedExplore> {
  Ref<ExpeditionContext> Context;
};
struct SpedUp : BaseMessage<SpedUp> {
  Ref<ExpeditionContext> Context;
};
struct PierRewardReceived : BaseMessage<PierRewardReceived> {
  Ref<ExpeditionContext> Context;
};
struct Returned : BaseMessage<Returned> {
  Ref<ExpeditionContext> Context;
};

namespace LocationItem {
// Targets returns a view of the message's own ItemId, so the span must not outlive the message.
struct Select : BaseMessage<Select> {
  uint32_t ItemId = 0;
  std::span<const EventKey> Targets() const { return {&ItemId, 1}; }
};
struct Unselect : BaseMessage<Unselect> {
  uint32_t ItemId = 0;
  std::span<const EventKey> Targets() const { return {&ItemId, 1}; }
};
}  // namespace LocationItem

namespace Explosion {
// Announces a blast so that its reach can be lit up; the damage is done on End.
struct Begin : BaseMessage<Begin> {
  Ref<ILocationItemModel> LocationItemModel;
  Vector2Int AxialPosition;
  uint32_t Damage = 0;
};
// The model must belong to an item of the current map, or the map's logic ignores the blast.
struct End : BaseMessage<End> {
  Ref<ILocationItemModel> LocationItemModel;
  Vector2Int AxialPosition;
  uint32_t Damage = 0;
};
}  // namespace Explosion

namespace Highlight {
struct Begin : BaseMessage<Begin> {
  Ref<ILocationItemModel> LocationItemModel;
  Vector2Int AxialPosition;
  // Used as the damage of a trial blast, not as a distance in cells: items are lit as far as this
  // amount pays for them.
  uint32_t RangeByDamage = 0;
};
struct End : BaseMessage<End> {
  Ref<ILocationItemModel> LocationItemModel;
};
}  // namespace Highlight

namespace ResourceLocationItem {
struct BubbleClicked : BaseMessage<BubbleClicked> {
  Ref<ILocationItemModel> LocationItemModel;
};
// The interaction controller turns this into an ordinary click on the item itself.
struct MiniBubbleClicked : BaseMessage<MiniBubbleClicked> {
  Ref<ILocationItemModel> LocationItemModel;
};
}  // namespace ResourceLocationItem

}  // namespace Tidewell::Message::Expedition
