#pragma once

#include "base/async/task.h"

namespace Tidewell {

class IPivot;
class IStorageRequirement;

// True when a storage cannot take its share. The player has then been offered its upgrade, and been told at the pivot.
struct CheckStorageFullnessCommand {
  Task<bool> Execute(this CheckStorageFullnessCommand self);

  Ref<IStorageRequirement> StorageRequirement;
  Ref<IPivot> Pivot;  // May be null.
};

}  // namespace Tidewell
