#pragma once

#include "base/containers/ordered_map.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The cohort of each A/B test that the player has joined, and those that a tester forces.
class IAbTestingModel : public virtual IModel {
public:
  using Cohorts = OrderedMap<std::string, int>;

  // With the forced cohorts laid over them: a new map then, else the model's own, which a change shows in until the
  // state is read again. Copy it to change it for oneself.
  virtual Ref<const Cohorts> AbTests() = 0;
  // What the feed assigned, without the forced cohorts: the map that SetAbTests stores.
  virtual Ref<const Cohorts> AssignedAbTests() = 0;
  virtual void SetAbTests(const Cohorts& tests) = 0;

  virtual Ref<const Cohorts> DebugAbTests() = 0;
  virtual void SetDebugAbTests(const Cohorts& tests) = 0;

  // Keeps them on the device until the next start, so that they outlive a wipe of the state.
  virtual void SaveDebugAbTests(const Cohorts& tests) = 0;
};

}  // namespace Tidewell
