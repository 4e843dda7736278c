/*
 * Defines the messages that announce clan events on the game's bus, each a plain record with its
 * own type to subscribe to. Handlers elsewhere, such as the triggers in neighborhood_nodes.cpp,
 * subscribe through the message type itself. Most carry the clan's id, while a few carry the whole
 * model.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/bus/base_message.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {
// Forward declarations are enough for the Ref fields below; code that looks inside these objects
// must include their own headers.
class ConsumableConfig;
class IPlayer;
class NeighborhoodModel;
}  // namespace Tidewell

// Clans: membership, roles and help.
namespace Tidewell::Message::Neighborhood {

struct AcceptedJoin : BaseMessage<AcceptedJoin> {
  int64_t NeighborhoodId = 0;
  std::string PlayerId;
};
struct Kicked : BaseMessage<Kicked> {
  int64_t NeighborhoodId = 0;
  std::string PlayerId;
};
struct Visited : BaseMessage<Visited> {
  int64_t NeighborhoodId = 0;
  std::string PlayerId;
};
struct ConsumableRequest : BaseMessage<ConsumableRequest> {
  int64_t NeighborhoodId = 0;
  std::string Consumable;
};
struct Created : BaseMessage<Created> {
  // The type is qualified because the field bears the same name and would hide it inside the
  // struct.
  Ref<Tidewell::NeighborhoodModel> NeighborhoodModel;
};
struct Updated : BaseMessage<Updated> {
  Ref<Tidewell::NeighborhoodModel> NeighborhoodModel;
};
struct FinishedHelp : BaseMessage<FinishedHelp> {
  int64_t NeighborhoodId = 0;
  Ref<ConsumableConfig> Consumable;
  int Amount = 0;
  int RequestedAmount = 0;
};
struct ConsumablesGive : BaseMessage<ConsumablesGive> {
  int64_t NeighborhoodId = 0;
  Ref<ConsumableConfig> Consumable;
  int Amount = 0;
  int RequestedAmount = 0;
};
struct ConsumablesGet : BaseMessage<ConsumablesGet> {
  int64_t NeighborhoodId = 0;
  Ref<ConsumableConfig> Consumable;
  int Amount = 0;
  int RequestedAmount = 0;
};
struct Joined : BaseMessage<Joined> {
  int64_t NeighborhoodId = 0;
};
struct Quit : BaseMessage<Quit> {
  int64_t NeighborhoodId = 0;
  // The braces value-initialise the role, so a message sent without one does not hold an
  // indeterminate value.
  ClanRole Role{};
  int MembersLeft = 0;
};
struct Searched : BaseMessage<Searched> {
  std::string SearchText;
};
struct RoleSet : BaseMessage<RoleSet> {
  int64_t NeighborhoodId = 0;
  ClanRole Role{};
  std::string PlayerId;
};
struct NeighborhoodEmblemClicked : BaseMessage<NeighborhoodEmblemClicked> {
  int64_t NeighborhoodId = 0;
  bool HideButtons = false;
};
// Carries no data: a subscriber learns that something changed and has to fetch the messages
// itself.
struct MessagesUpdatedMessage : BaseMessage<MessagesUpdatedMessage> {};
struct ClanMembersRefreshed : BaseMessage<ClanMembersRefreshed> {
  Ref<Tidewell::NeighborhoodModel> NeighborhoodModel;
  std::vector<Ref<IPlayer>> Members;
};

}  // namespace Tidewell::Message::Neighborhood
