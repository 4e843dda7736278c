#pragma once

#include <string>

#include "base/async/task.h"
#include "base/time/date_time.h"
#include "game/core/documents/serializable.h"
#include "game/narrative/nodes/node.h"

namespace Tidewell {

class BaseConfig;

// The states of a task, as stored.
namespace BattlePassTaskState {
inline constexpr char IDLE_OBSOLETE[] = "idle";
inline constexpr char NONE[] = "none";
inline constexpr char ACTIVE[] = "active";
inline constexpr char COMPLETED[] = "completed";
inline constexpr char WAITING[] = "waiting";
inline constexpr char FAILED[] = "failed";
inline constexpr char CLOSED[] = "closed";
}  // namespace BattlePassTaskState

// A task of a season: something to do so many times for score. It counts while it is initialised.
class IBattlePassTask : public virtual INode, public virtual ISerializable {
public:
  virtual const std::string& Uid() const = 0;
  virtual int Score() const = 0;
  virtual int RequiredCount() const = 0;
  virtual int CurrentCount() const = 0;
  virtual bool Completed() const = 0;
  // The goal is reached and its score given; the player has not yet seen it done.
  virtual bool IsWaiting() const = 0;
  virtual Task<Ref<BaseConfig>> IconConfig() = 0;
  virtual bool Seen() const = 0;
  virtual void SetSeen(bool seen) = 0;
  virtual DateTime StartTime() const = 0;
  virtual DateTime EndTime() const = 0;
  virtual const std::string& Type() const = 0;
  virtual const std::string& State() const = 0;
  // A new activation over the window, in Unix seconds.
  virtual Task<> Activate(int64_t start, int64_t end) = 0;
  virtual std::vector<std::string> Validate() const = 0;
  // Testers' help: counts only while cheats are on.
  virtual void AddScore(int amount) = 0;
  // The player has seen a waiting task done.
  virtual void Complete() = 0;
  // Turns the legacy states into today's.
  virtual void FixState(bool ignoreModelUpdate) = 0;
};

// One of the tasks of a season day, one for each tier.
class IBattlePassDailyTask : public virtual IBattlePassTask {
public:
  virtual int Tier() const = 0;
  virtual int DurationDays() const = 0;
  virtual int RequiredLevel() const = 0;
  // Moves the window only, in Unix seconds.
  virtual void UpdateTime(int64_t start, int64_t end) = 0;
};

// A task that opens so many days after the season's start and stays to its end.
class IBattlePassStaticTask : public virtual IBattlePassTask {
public:
  virtual int DelayDays() const = 0;
};

}  // namespace Tidewell
