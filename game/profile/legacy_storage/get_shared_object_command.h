#pragma once

#include <optional>

#include "base/async/task.h"
#include "game/profile/legacy_storage/shared_object.h"

namespace Tidewell {

// Reads a file of the legacy client's local storage, by default the one with the player's id. A missing file gives an
// empty object, a broken one nothing.
class GetSharedObjectCommand {
public:
  explicit GetSharedObjectCommand(std::string storageName = {}) : _storageName(std::move(storageName)) {}

  Task<std::optional<SharedObject>> Execute(this GetSharedObjectCommand self);

private:
  std::string _storageName;
};

}  // namespace Tidewell
