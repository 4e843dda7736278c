#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

struct AcquiredUserId {
  std::string UserId;
  std::string DeviceUserId;
};

// Decides who plays: the id remembered on this device, else the social login's, else the device's own.
class AcquireUserIdCommand {
public:
  Task<AcquiredUserId> Execute(this AcquireUserIdCommand self);
};

struct StoredUserId {
  std::string UserId;  // Empty when the device remembers none.
  bool IsFromPreferences = false;
};

// Looks in the preferences, then in the legacy client's storage, then in the key chain.
class ReadStoredUserIdCommand {
public:
  Task<StoredUserId> Execute(this ReadStoredUserIdCommand self);
};

// Remembers the id to log in with at the next start.
class UpdateStoredUserIdCommand {
public:
  explicit UpdateStoredUserIdCommand(std::string userId) : _userId(std::move(userId)) {}

  Task<> Execute(this UpdateStoredUserIdCommand self);

private:
  std::string _userId;
};

// Forgets the remembered id, so that the next start chooses again.
class ClearStoredUserIdCommand {
public:
  Task<> Execute(this ClearStoredUserIdCommand self);
};

// Deletes the legacy client's storage folder, once its state has been migrated.
class CleanUpFlashCacheCommand {
public:
  Task<> Execute(this CleanUpFlashCacheCommand self);
};

}  // namespace Tidewell
