/*
 * Shows a plant and the insects resting on it. A landing fills a slot and starts its timer; when
 * that runs out, or the plant is dragged, Process empties the slot and sends a flying insect to
 * its house. The skin follows from the slots that are taken, the clip from the share of stock
 * left. No slot may be emptied without its insect either flying on or being reported as landed at
 * its house.
 */
#include "game/economy/insects/plant/insect_plant_view.h"

#include <algorithm>
#include <cmath>

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/timers/timer.h"
#include "game/economy/insects/flight/insect_view.h"

namespace Tidewell {

REGISTER_STORED(InsectPlantView);

void InsectPlantView::OnValidate() {
  ClickableView::OnValidate();
  // 5 or 8 points pass, 6 do not.
  for (const Trajectory& trajectory : _insectTrajectories)
    if (trajectory.Points.size() % 3 != 2)
      Log::Error(Format("[{0} {1}] Points amount must be N*3 + 2", "InsectPlantView", ItemId()));
}

void InsectPlantView::OnInitialize() {
  ClickableView::OnInitialize();
  // Each combination of taken places has its own skin, so 3 places need 8. On a mismatch the
  // set-up stops before it subscribes to landings, which would ask for skins by that index.
  if (static_cast<double>(_skinNames.size()) != std::exp2(_insectSlots))
    return Log::Error(Format("skins amount {0} does not match to slots num {1}", _skinNames.size(), _insectSlots));

  _slots.resize(_insectSlots);
  _subscriptions.Clear();
  _subscriptions += Message::Insect::LandedToPlant::SubscribeFor(ItemId(), this, &InsectPlantView::OnLanded);
  _subscriptions +=
      Message::Input::Drag::Begin::SubscribeFor(ItemId(), this, [this](const Message::Input::Drag::Begin& drag) {
        if (!drag.FakeLocationItem) SendAllHome();
      });
  if (!_plantPreview) CreatePlantPreview();
}

// Whoever still rests here is counted as home, or its house would wait for it for ever.
void InsectPlantView::OnRelease() {
  _subscriptions.Clear();
  for (size_t index = 0; index < _slots.size(); ++index) {
    // A copy, because ClearSlot empties the original and HouseId is still needed.
    const auto slot = _slots[index];
    ClearSlot(index);
    if (slot) Message::Insect::LandedToHouse::Publish(slot->HouseId);
  }
  ClickableView::OnRelease();
}

void InsectPlantView::CreatePlantPreview() {
  const auto holder = SceneObject::Create("previewInvisibleHolder", Owner());
  holder->SetActive(false);
  _plantPreview = ClickableView::Preview()->Instantiate(holder);
  CopySkeletonSettings(ClickableView::Preview(), _plantPreview);
}

int InsectPlantView::InsectsOnPlant() const {
  return static_cast<int>(std::ranges::count_if(_slots, [](const auto& slot) { return slot.has_value(); }));
}

void InsectPlantView::UpdateState(float shareLeft) {
  const float last = static_cast<float>(_animationNames.size()) - 1;
  // With 5 clips, a share of 0.5 gives index 2 and 0.9 gives 1: rounding up keeps the first clip
  // for a full plant.
  _animation->State()->SetAnimation(0, _animationNames.at(CeilToInt(Clamp01(1 - shareLeft) * last)), true);
  if (_plantPreview) CopySkeletonSettings(ClickableView::Preview(), _plantPreview, false);
}

void InsectPlantView::OnLanded(const Message::Insect::LandedToPlant& landing) {
  const uint32_t index = landing.PlantSlotId;
  if (index >= _slots.size()) return;
  Log::Info(Format("[{0} {1}] schedule takeoff {2}, {3} -> {4} in {5}", "InsectPlantView", ItemId(), index,
                   landing.PlantId, landing.HouseId, _insectStayDuration.count()));

  // An insect may still rest at this place. It is reported home without a flight, or its house
  // would go on waiting for it.
  const auto displaced = _slots.at(index);
  ClearSlot(index);
  const auto timer = Timer::Create(_insectStayDuration, Repeat::No, AutoStart::No);
  timer->CompletedEvent.Subscribe(this, [this, index] { Process(index); }).Detach();
  _slots.at(index) = InsectPlantViewSlot{landing.HouseId, timer};
  ShowVisitors();
  if (displaced) Message::Insect::LandedToHouse::Publish(displaced->HouseId);
  // Started only when the slot is filled, since Process takes the house from the slot and would
  // throw on an empty one.
  timer->Start();
}

void InsectPlantView::SendAllHome() {
  for (uint32_t index = 0; index < _slots.size(); ++index)
    if (_slots[index]) Process(index);
}

// The take-off may use the plant up, so it comes last.
void InsectPlantView::Process(uint32_t slotIndex) {
  const uint32_t houseId = _slots.at(slotIndex).value().HouseId;
  // Emptied before the take-off, because InsectPlantState counts the insects that are left to see
  // whether this was the last.
  ClearSlot(slotIndex);
  ShowVisitors();
  Log::Info(Format("[{0} {1}] takeoff {2}, {3} -> {4}", "InsectPlantView", ItemId(), slotIndex, ItemId(), houseId));
  InsectView::Create(_flyInsectTemplate, *this, {ItemId(), slotIndex, houseId})->FlyFromPlantToHouse();
}

void InsectPlantView::ClearSlot(size_t slotIndex) {
  if (const auto slot = std::exchange(_slots.at(slotIndex), std::nullopt)) slot->Timer->Release();
}

void InsectPlantView::ShowVisitors() {
  size_t pattern = 0;
  // Places 0 and 2 taken give 1 + 4 = 5, the index of their skin.
  for (size_t index = 0; index < _slots.size(); ++index)
    if (_slots[index]) pattern |= size_t{1} << index;
  _animation->GetSkeleton()->SetSkin(_skinNames.at(pattern));
}

}  // namespace Tidewell
