#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/i_provider.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

class AttachmentContainer;
class IAchievementStep;
class Sprite;

enum class AchievementStepState { Idle = 0, Completed = 1, Closed = 2 };

struct AchievementStepStateConverter {
  static std::string ToString(AchievementStepState state);
  static AchievementStepState ToEnum(const std::string& text);
};

// A long goal in numbered steps. The first step that is not done is the active one.
class IAchievement : public virtual INode {
public:
  virtual std::vector<Ref<IAchievementStep>> AchievementSteps() const = 0;
  virtual const std::string& Uid() const = 0;
  virtual const Ref<Sprite>& Icon() const = 0;
  // Closes a completed step, whose reward the caller then pays; false for any other step.
  virtual bool TryCloseAchievementStep(const Ref<IAchievementStep>& step) = 0;
};

class IAchievementStep : public virtual INode {
public:
  virtual const std::string& HeaderKey() const = 0;
  virtual const std::string& DescriptionKey() const = 0;
  virtual AchievementStepState GetAchievementStepState() const = 0;
  virtual void SetAchievementStepState(AchievementStepState state) = 0;
  virtual const Ref<AttachmentContainer>& GetAttachmentContainer() const = 0;
  // Whether its condition holds, and whether its progress changed.
  virtual Task<CheckResult> Check(bool passive) = 0;
  // Its id in the platforms' game services.
  virtual const std::string& AppleUid() const = 0;
};

class IAchievementConfig : public virtual IConfig {
public:
  virtual std::string AchievementUid() const = 0;
  virtual int Index() const = 0;
  virtual Ref<IAchievement> CreateAchievement() const = 0;
};

// Whether the step pays anything that the player can still use: at the top level, one that pays experience alone has
// nothing to claim.
bool PaysAnythingWorthShowing(const IAchievementStep& step);

// How many steps wait for rewards worth claiming.
int WaitingRewardsCount(const std::vector<Ref<IAchievement>>& achievements);

// The live achievements of a location's load.
class IAchievementDataProvider : public virtual IDataProvider {
public:
  virtual const std::vector<Ref<IAchievement>>& Achievements() const = 0;
};

// The stored achievements: uid to the stored object.
class IAchievementsModel : public virtual IModel {
public:
  virtual std::vector<std::pair<std::string, Json>> Entries() const = 0;
  virtual void RemoveAchievement(const IAchievement& achievement) = 0;
  virtual void UpdateAchievement(const IAchievement& achievement) = 0;
};

// Stores one achievement, and tells everybody.
struct UpdateAchievementCommand {
  Ref<IAchievement> Achievement;

  Task<> Execute(this UpdateAchievementCommand self);
};

// Maps the ids of steps to those of the platform's store.
class IGooglePlayAchievementStepsConfig : public virtual IConfig {
public:
  // Throws for a step that it does not map.
  virtual std::string GetStoreAchievementUid(const std::string& inGameAchievementStepUid) const = 0;
};

}  // namespace Tidewell
