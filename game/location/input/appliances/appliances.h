#pragma once

#include <vector>

#include "game/location/input/appliances/input_visual_appliance.h"

namespace Tidewell {

class SceneObject;

// Outlines the item's footprint for as long as it is selected.
class StrokeAppliance final : public BaseInputVisualAppliance {
  bool PlaysOnce(const InputAnimationContainer& container) const override;
  void OnAnimationPlaying(InputAnimationContainer& container) override;
  void OnAnimationStopped(InputAnimationContainer& container) override;

  STORED(StrokeAppliance, BaseInputVisualAppliance);
};

// An appliance that plays on parts of its view.
class BaseTargetsAppliance : public BaseInputVisualAppliance {
public:
  std::vector<Ref<SceneObject>> Targets() const;
  void SetTargets(const std::vector<Ref<SceneObject>>& targets) { _targets = {targets.begin(), targets.end()}; }

private:
  std::vector<Weak<SceneObject>> _targets;

  STORED(BaseTargetsAppliance, BaseInputVisualAppliance, _targets);
};

// One small hop.
class OneTimeJumpAppliance final : public BaseTargetsAppliance {
  bool PlaysOnce(const InputAnimationContainer& container) const override;
  void OnAnimationPlaying(InputAnimationContainer& container) override;

  STORED(OneTimeJumpAppliance, BaseTargetsAppliance);
};

// One short swell.
class OneTimePunchAppliance final : public BaseTargetsAppliance {
  bool PlaysOnce(const InputAnimationContainer& container) const override;
  void OnAnimationPlaying(InputAnimationContainer& container) override;

  STORED(OneTimePunchAppliance, BaseTargetsAppliance);
};

// Swells and shrinks for as long as it is selected.
class ContinuousPunchAppliance final : public BaseTargetsAppliance {
  bool PlaysOnce(const InputAnimationContainer& container) const override;
  void OnAnimationPlaying(InputAnimationContainer& container) override;
  void OnAnimationStopped(InputAnimationContainer& container) override;

  STORED(ContinuousPunchAppliance, BaseTargetsAppliance);
};

// Darkens and clears for as long as it is selected.
class ContinuousBlinkAppliance final : public BaseTargetsAppliance {
  bool PlaysOnce(const InputAnimationContainer& container) const override;
  void OnAnimationPlaying(InputAnimationContainer& container) override;
  void OnAnimationStopped(InputAnimationContainer& container) override;

  STORED(ContinuousBlinkAppliance, BaseTargetsAppliance);
};

}  // namespace Tidewell
