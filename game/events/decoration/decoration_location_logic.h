#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/events/event.h"
#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;
class DecorationEventPhase;
enum class DecorationEventPhaseStatus : int32_t;

// A phase of a decoration event with its status for the player's stars at the moment it was asked.
struct DecorationPhaseStatus {
  const DecorationEventPhase* PhaseConfig = nullptr;
  DecorationEventPhaseStatus Status{};
};

// The beach bar's rules as its items, its narrative and its interface see them: which group of decorations may be
// restored now, and which reward phase the player is in.
class IDecorationLocationLogic : public virtual Object {
public:
  // Raised when a progress update finds a current stage.
  virtual Event<>& ProgressUpdated() = 0;
  // The decorations of the current stage; null before the first update.
  virtual const std::vector<Ref<BaseLocationItemConfig>>* CurrentProgressStage() const = 0;
  virtual void UpdateProgress() = 0;
  // Whether the decoration of this uid belongs to the current stage or to one before it; false before the first
  // update.
  virtual bool IsStageReached(const std::string& uid) const = 0;
  // The first phase in progress, else the last; null when there are no phases.
  virtual const DecorationEventPhase* GetCurrentRewardPhase() const = 0;
  virtual std::vector<DecorationPhaseStatus> Phases() const = 0;
};

}  // namespace Tidewell
