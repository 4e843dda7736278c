#pragma once

#include <optional>
#include <vector>

#include "game/core/providers/i_provider.h"
#include "game/economy/storage/storage_kind.h"

namespace Tidewell {

class IItemConsumableAttachment;

// How many goods are about to go into which storage.
class IStorageRequirement : public virtual Object {
public:
  struct Share {
    StorageKind Kind;
    int Count = 0;
  };

  // In the order in which the goods first named their storages.
  virtual const std::vector<Share>& Counts() const = 0;
};

// A storage that cannot take its share.
struct StorageFullness {
  StorageKind Kind;
  std::string FullnessKey;  // Empty for goods that name several storages.
};

// Knows at any moment how full the products storage and the silo are.
class IStorageProvider : public LogicProviderInterface<IStorageProvider> {
public:
  // Null when none of the goods needs room.
  virtual Ref<IStorageRequirement> CreateStorageRequirement(
      const std::vector<Ref<IItemConsumableAttachment>>& attachments) const = 0;

  // The first storage that is too full; nothing when all fits, as a null requirement does.
  virtual std::optional<StorageFullness> GetStorageFullness(const Ref<IStorageRequirement>& requirement) const = 0;
};

}  // namespace Tidewell
