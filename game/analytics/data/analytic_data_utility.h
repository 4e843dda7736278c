#pragma once

#include "base/async/task.h"
#include "game/economy/storage/storage_kind.h"

// The names under which analytics knows the game's things.
namespace Tidewell::AnalyticDataUtility {

// Of the first storage in the kind; empty when it names none.
Task<std::string> GetStorageName(StorageKind storageKind);

}  // namespace Tidewell::AnalyticDataUtility
