#pragma once

#include "game/core/bus/base_message.h"
#include "game/economy/storage/storage_kind.h"

// The silo and the products storage.
namespace Tidewell::Message::Storage {

struct Upgrade : BaseMessage<Upgrade> {
  Tidewell::StorageKind StorageKind;
};

}  // namespace Tidewell::Message::Storage
