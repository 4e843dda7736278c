/*
 * Shows who is at home and how full the house is, and lets insects take off after a random delay.
 * A booked trip arrives as ResourceMoved and waits in the slot of its insect until the timer calls
 * Process, which creates the flying insect. Take-off and landing messages move the count of
 * insects at home. A full house or a release cancels the take-offs still waiting.
 */
#include "game/economy/insects/house/insect_house_view.h"

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

REGISTER_STORED(InsectHouseView);
REGISTER_STORED(AnimatedInsectHouseView);
REGISTER_STORED(BeeHouseView);
REGISTER_STORED(BombyxHouseView);

void InsectHouseView::OnInitialize() {
  namespace Insect = Message::Insect;
  ClickableView::OnInitialize();
  // Keeps a repeated initialization from handling each message twice.
  _subscriptions.Clear();
  const uint32_t id = ItemId();
  _subscriptions += Insect::ResourceMoved::SubscribeFor(id, this, &InsectHouseView::OnResourceMoved);
  _subscriptions += Insect::LandedToHouse::SubscribeFor(id, this, [this] { SetInsectsInHouse(_insectsInHouse + 1); });
  _subscriptions +=
      Insect::TakeOffFromHouse::SubscribeFor(id, this, [this] { SetInsectsInHouse(_insectsInHouse - 1); });
  _subscriptions += Insect::SpeedUp::SubscribeFor(id, this, [this, id](const Insect::SpeedUp& speedUp) {
    if (speedUp.HouseId != id) return;
    // After a speed-up everybody counts as at home, and the full progress cancels the waiting
    // take-offs.
    SetInsectsInHouse(std::ssize(_slots));
    ProgressUpdated(1);
  });
}

void InsectHouseView::OnRelease() {
  _subscriptions.Clear();
  // A timer left running would call Process on a released view.
  ClearSlots();
  ClickableView::OnRelease();
}

void InsectHouseView::UpdateInsectsCount(int64_t count) {
  // Newcomers start at home: with 2 slots and 1 insect at home, a count of 3 adds one slot and
  // makes it 2 at home.
  const int64_t newcomers = count - std::ssize(_slots);
  _slots.resize(std::max<int64_t>(count, 0));
  SetInsectsInHouse(_insectsInHouse + newcomers);
}

void InsectHouseView::SetInsectsInHouse(int64_t count) {
  // A landing after a speed-up would count an insect twice; the upper bound absorbs it.
  _insectsInHouse = Clamp<int64_t>(count, 0, std::ssize(_slots));
  InsectActivate(_insectsInHouse > 0);
}

void InsectHouseView::ProgressUpdated(float progress) {
  if (progress >= 1) ClearSlots();
  UpdateVisualState(progress);
}

void InsectHouseView::ClearSlots() {
  for (size_t index = 0; index < _slots.size(); ++index) ClearSlot(index);
}

void InsectHouseView::ClearSlot(size_t slotIndex) {
  // The slot is emptied before its timer is released. An empty slot is left as it is.
  if (const auto slot = std::exchange(_slots.at(slotIndex), std::nullopt)) slot->Timer->Release();
}

void InsectHouseView::OnResourceMoved(const Message::Insect::ResourceMoved& trip) {
  const size_t index = trip.HouseSlotId;
  // A trip for a slot this house does not have is ignored.
  if (index >= _slots.size()) return;
  // A spread of 15 seconds gives 15001 choices, so that the full 15000 ms can come up too.
  const std::chrono::milliseconds delay(RandomIndex(std::chrono::milliseconds(_insectTakeoffSpread).count() + 1));
  Log::Info(Format("[{0} {1}] schedule takeoff {2}, {3} -> {4} in {5}", "InsectHouseView", ItemId(), index,
                   trip.HouseId, trip.PlantId, delay.count() / 1000.0));

  // An insect has one waiting take-off at most, so a new trip replaces the old one.
  ClearSlot(index);
  const auto timer = Timer::Create(delay, Repeat::No, AutoStart::No);
  timer->CompletedEvent.Subscribe(this, [this, index] { Process(index); }).Detach();
  _slots.at(index) = InsectHouseViewSlot{{trip.PlantId, trip.PlantSlotId, trip.HouseId}, timer};
  // Started only after the slot is filled, because Process reads the route from there.
  timer->Start();
}

void InsectHouseView::Process(size_t slotIndex) {
  // Copied, since clearing the slot destroys the stored route.
  const InsectRoute route = _slots.at(slotIndex).value().Route;
  ClearSlot(slotIndex);
  InsectView::Create(_flyInsectTemplate, *this, route)->FlyFromHouseToPlant();
  Log::Info(Format("[{0} {1}] FlyToPlant {2}, {3} -> {4}.{5}", "InsectHouseView", ItemId(), slotIndex, route.HouseId,
                   route.PlantId, route.PlantSlotId));
}

void InsectHouseView::InsectActivate(bool isActive) { _insect->SetActive(isActive); }

void InsectHouseView::UpdateVisualState(float progress) { _full->SetActive(progress >= 1); }

// Replaces the base version, so _insect is not switched here.
void AnimatedInsectHouseView::InsectActivate(bool isActive) {
  _animation->GetSkeleton()->SetSkin(isActive ? _insectActiveSkin : _insectDisableSkin);
}

void AnimatedInsectHouseView::UpdateVisualState(float progress) {
  // With 5 names, a progress of 0.5 picks index 2 and 0.99 still index 3; only a full house
  // reaches the last. The list must not be empty, or at() throws.
  const float last = static_cast<float>(_animationNames.size()) - 1;
  _animation->SetAnimationName(_animationNames.at(TruncateToInt(last * Clamp01(progress))));
}

}  // namespace Tidewell
