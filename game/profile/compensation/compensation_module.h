#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/busy_flag.h"
#include "base/math/vector.h"
#include "base/stored/stored.h"
#include "game/core/providers/logic_module.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class CompensationGroup;
class ICompensationConfig;
struct CompensationItem;

// Shows and pays what one compensation group brings.
class ICompensationModule : public virtual ILogicModule {
public:
  virtual std::vector<std::string> CompensatedItemsUIds() const = 0;
  // Adds the item's rewards to what will be paid.
  virtual void CompensateItem(const CompensationItem& item) = 0;
  // Shows what has been collected, then pays it.
  virtual Task<> CompleteCompensation() = 0;
};

// Also pays what the server put into the player's state for them alone.
class IPersonalCompensationModule : public virtual ICompensationModule {
public:
  virtual Task<> Compensate() = 0;
};

class BaseCompensationModule : public BaseLogicModule, public virtual ICompensationModule {
public:
  std::vector<std::string> CompensatedItemsUIds() const override { return _compensatedItemsUIds; }
  void CompensateItem(const CompensationItem& item) override;
  Task<> CompleteCompensation() override;

  // A copy of the stored settings with nothing collected yet.
  virtual Ref<ICompensationModule> Clone() const = 0;
  void SetCompensationGroup(Ref<CompensationGroup> group) { _compensationGroup = std::move(group); }

  // Adds to the entry of the same consumable, or appends one.
  static void CacheRewards(std::vector<ConsumableInfo>& set, const std::vector<ConsumableInfo>& rewards);
  static void CacheReward(std::vector<ConsumableInfo>& set, const ConsumableInfo& reward);

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

  // Shows the rewards; answers the point of the interface from which they fly.
  virtual Task<Vector3> OnCompleteCompensation() = 0;
  // To the town's goods, in one write with the mark that they are paid.
  static Task<> GiveRewards(std::vector<ConsumableInfo> rewards, std::function<void()> markPaid);
  static void ShowFlyRewards(const std::vector<ConsumableInfo>& rewards, Vector3 position);

  // One entry per consumable, in the order they came.
  std::vector<ConsumableInfo> AllRewards;
  Ref<ICompensationConfig> CompensationConfig;

private:
  std::vector<std::string> _compensatedItemsUIds;
  Ref<CompensationGroup> _compensationGroup;
  bool _firstRewardAdded = false;

  STORED(BaseCompensationModule, Object);
};

// Shows the rewards with the texts of the popup's own.
class PetsCompensationModule final : public BaseCompensationModule {
public:
  Ref<ICompensationModule> Clone() const override;

private:
  Task<Vector3> OnCompleteCompensation() override;

  STORED(PetsCompensationModule, BaseCompensationModule);
};

// Shows the rewards with the texts that the server chose for the player, and pays the personal compensation.
class PersonalCompensationModule final : public BaseCompensationModule, public IPersonalCompensationModule {
public:
  Ref<ICompensationModule> Clone() const override;
  Task<> Compensate() override;

private:
  Task<Vector3> OnCompleteCompensation() override;

  BusyFlag _compensating;

  STORED(PersonalCompensationModule, BaseCompensationModule);
};

}  // namespace Tidewell
