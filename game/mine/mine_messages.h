/*
 * Declares the messages by which the mine's parts and the rest of the game reach each other over
 * the bus, without pointers between sender and listener. The popup listens for the missing tool
 * and the finger and announces its own opening and closing, while narrative triggers listen for
 * the two events in the Other namespace.
 */
#pragma once

#include <string>

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"
#include "game/mine/mine_tool_type.h"

namespace Tidewell {
class AttachmentContainer;
class ItemConsumableConfig;
}  // namespace Tidewell

// The mine mini-game.
namespace Tidewell::Message::Mine {

struct NotEnoughTool : BaseMessage<NotEnoughTool> {
  Ref<ItemConsumableConfig> ConsumableConfig;
};
struct TileDestroyed : BaseMessage<TileDestroyed> {
  MineToolType ToolType{};
};
struct ToolEffectImplemented : BaseMessage<ToolEffectImplemented> {
  MineToolType ToolType{};
};
struct AttachmentsProcessed : BaseMessage<AttachmentsProcessed> {
  Ref<AttachmentContainer> Container;
};
struct UiSwitched : BaseMessage<UiSwitched> {
  bool Shown = false;
  int Depth = 0;
};

namespace TutorialFinger {
struct Shown : BaseMessage<Shown> {
  Ref<ItemConsumableConfig> ToolConfig;
  // X is the column and Y the row in the mine's window.
  Vector2Int TilePosition;
};
struct Hid : BaseMessage<Hid> {};
}  // namespace TutorialFinger

}  // namespace Tidewell::Message::Mine

namespace Tidewell::Message::Other {
struct MineEvent : BaseMessage<MineEvent> {
  std::string EventName;
  std::string ToolUid;
};
struct MineCollectOreEvent : BaseMessage<MineCollectOreEvent> {
  int Amount = 0;
};
}  // namespace Tidewell::Message::Other
