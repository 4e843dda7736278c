#pragma once

#include <optional>

#include "base/time/time_span.h"
#include "game/economy/insects/flight/insect_view.h"
#include "game/economy/insects/flight/trajectory.h"
#include "game/economy/insects/insect_messages.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;
class Timer;

// An insect house: whether anybody is at home, how full it is, and a take-off some time after each booked trip.
class InsectHouseView : public ClickableView, public IHasTrajectory {
public:
  const std::vector<Trajectory>& InsectTrajectories() const override { return _insectTrajectory; }
  void UpdateInsectsCount(int64_t count);

  // From 0 to 1. Nobody sets out from a full house.
  void ProgressUpdated(float progress);
  void ClearSlots();

protected:
  virtual void InsectActivate(bool isActive);
  virtual void UpdateVisualState(float progress);

private:
  // A take-off that is waiting.
  struct InsectHouseViewSlot {
    InsectRoute Route;
    Ref<Tidewell::Timer> Timer;
  };

  void OnInitialize() override;
  void OnRelease() override;
  void OnResourceMoved(const Message::Insect::ResourceMoved& trip);
  void Process(size_t slotIndex);
  void ClearSlot(size_t slotIndex);
  void SetInsectsInHouse(int64_t count);

  Ref<SceneObject> _insect;
  Ref<SceneObject> _full;
  Ref<SceneObject> _flyInsectTemplate;
  Seconds _insectTakeoffSpread{15};
  std::vector<Trajectory> _insectTrajectory;

  std::vector<std::optional<InsectHouseViewSlot>> _slots;  // One for each insect.
  int64_t _insectsInHouse = 0;
  Subscriptions _subscriptions;

  STORED(InsectHouseView, ClickableView, _insect, _full, _flyInsectTemplate, _insectTakeoffSpread, _insectTrajectory);
};

// A house whose skeleton shows it: a skin for whether anybody is at home, and a clip for each stage of filling.
class AnimatedInsectHouseView : public InsectHouseView {
  void InsectActivate(bool isActive) override;
  void UpdateVisualState(float progress) override;

  std::vector<std::string> _animationNames;
  Ref<SkeletonAnimation> _animation;
  std::string _insectActiveSkin;
  std::string _insectDisableSkin;

  STORED(AnimatedInsectHouseView, InsectHouseView, _animationNames, _animation, _insectActiveSkin, _insectDisableSkin);
};

class BeeHouseView final : public AnimatedInsectHouseView {
  STORED(BeeHouseView, AnimatedInsectHouseView);
};

class BombyxHouseView final : public AnimatedInsectHouseView {
  STORED(BombyxHouseView, AnimatedInsectHouseView);
};

}  // namespace Tidewell
