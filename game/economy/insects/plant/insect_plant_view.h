#pragma once

#include <optional>

#include "base/time/time_span.h"
#include "game/economy/insects/flight/trajectory.h"
#include "game/economy/insects/insect_messages.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;
class Timer;

// A plant that insects visit: a clip for how much it has left, and a skin for which of its places are taken.
class InsectPlantView final : public ClickableView, public IHasTrajectory {
public:
  const std::vector<Trajectory>& InsectTrajectories() const override { return _insectTrajectories; }

  // The plant without its visitors.
  Ref<SceneObject> Preview() const override { return _plantPreview; }

  int InsectsOnPlant() const;
  void UpdateState(float shareLeft);

private:
  // An insect at rest.
  struct InsectPlantViewSlot {
    uint32_t HouseId = 0;
    Ref<Tidewell::Timer> Timer;
  };

  void OnValidate() override;
  void OnInitialize() override;
  void OnRelease() override;
  void CreatePlantPreview();
  void OnLanded(const Message::Insect::LandedToPlant& landing);
  void SendAllHome();
  void Process(uint32_t slotIndex);
  void ClearSlot(size_t slotIndex);
  void ShowVisitors();

  Ref<SceneObject> _flyInsectTemplate;
  Seconds _insectStayDuration{3};
  int _insectSlots = 3;
  Ref<SkeletonAnimation> _animation;
  std::vector<std::string> _skinNames;       // Bit i of the index says that place i is taken.
  std::vector<std::string> _animationNames;  // From full to empty.
  std::vector<Trajectory> _insectTrajectories;

  std::vector<std::optional<InsectPlantViewSlot>> _slots;
  Ref<SceneObject> _plantPreview;
  Subscriptions _subscriptions;

  STORED(InsectPlantView, ClickableView, _flyInsectTemplate, _insectStayDuration, _insectSlots, _animation, _skinNames,
         _animationNames, _insectTrajectories);
};

}  // namespace Tidewell
