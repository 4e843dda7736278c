#pragma once

#include <optional>

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

class IBoosterConfig;
class IBoosterModule;
class IConsumableBoosterConfig;

// Starts a temporary booster, or merges it into the one of its kind that runs.
struct ActivateTemporaryBoosterCommand {
  Task<> Execute() const;

  std::string BoosterUid;
  std::string Source;
  std::optional<TimeSpan> OverrideDuration;
};

// Null in a session without boosters.
struct GetBoosterModuleCommand {
  Task<Ref<IBoosterModule>> Execute(this GetBoosterModuleCommand self);

  std::string Kind;
};

struct AddConsumableBoostersCommand {
  Task<> Execute() const;

  std::string BoosterUid;
  int Count = 0;
  std::string Source;
};

struct HeldBoosters {
  bool Has() const { return Config != nullptr; }

  Ref<IConsumableBoosterConfig> Config;  // Null unless the player has at least one.
  int Count = 0;
};

struct GetConsumableBoostersCommand {
  Task<HeldBoosters> Execute(this GetConsumableBoostersCommand self);

  std::string Uid;
};

// False, with nothing taken, when the player has too few.
struct SpendConsumableBoostersCommand {
  Task<bool> Execute(this SpendConsumableBoostersCommand self);

  std::string Uid;
  int Count = 1;
  std::string SpendReason;
};

// The booster of either family with that uid; null when it is no booster's.
struct TryLoadBoosterConsumableConfigCommand {
  Task<Ref<IBoosterConfig>> Execute(this TryLoadBoosterConsumableConfigCommand self);

  std::string Uid;
};

}  // namespace Tidewell
