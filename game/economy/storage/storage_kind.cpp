/*
 * Turns a kind into its name by equality, so a kind that combines both storages matches neither.
 */
#include "game/economy/storage/storage_kind.h"

#include "game/core/log/log.h"

namespace Tidewell {

std::string StorageKind::StorageToString() const {
  if (*this == Silo()) return "siloStorage";
  if (*this == Products()) return "productsStorage";
  Log::Error("Unknown Storage");
  return {};
}

}  // namespace Tidewell
