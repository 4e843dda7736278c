/*
 * Defines the bus messages that announce changes of currencies, items, storages and nickname, the
 * completion of a state write, and the adding and removing of write blockers. Each is a plain
 * struct that names itself as the argument of BaseMessage.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/economy/storage/storage_kind.h"
#include "game/profile/state/consumable_set_container.h"
#include "game/profile/state/items_set_container.h"

namespace Tidewell {
// Declared only, as the messages merely hold it through a Ref.
class IStateWriteBlocker;
}  // namespace Tidewell

// Changes of the player's state, and their writing.
namespace Tidewell::Message::State {

struct ConsumableSet : BaseMessage<ConsumableSet> {
  ConsumableSetContainer DataContainer;
};
struct ItemsSet : BaseMessage<ItemsSet> {
  ItemsSetContainer DataContainer;
};
struct StorageFull : BaseMessage<StorageFull> {
  // The type is written with its namespace because the member has the same name and would
  // otherwise change what that name means inside the struct.
  Tidewell::StorageKind StorageKind;
};
struct StorageUpgraded : BaseMessage<StorageUpgraded> {
  Tidewell::StorageKind StorageKind;
};
struct PlayerNicknameChanged : BaseMessage<PlayerNicknameChanged> {
  std::string OldName;
  std::string NewName;
};
struct WriteComplete : BaseMessage<WriteComplete> {
  uint32_t RequestId = 0;
  int ActionsRemainsCount = 0;
};
struct AddWriteBlocker : BaseMessage<AddWriteBlocker> {
  Ref<IStateWriteBlocker> Blocker;
};
struct RemoveWriteBlocker : BaseMessage<RemoveWriteBlocker> {
  Ref<IStateWriteBlocker> Blocker;
};

}  // namespace Tidewell::Message::State
