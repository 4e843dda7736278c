/*
 * Connects appliances to the effects held by the container: each concrete appliance reads its
 * effect's PlayOnce flag and plays that effect, and the lasting ones also stop it.
 * BaseInputVisualAppliance calls these hooks with a container that is not null and logs a
 * std::exception that they throw, so they handle no errors themselves. The stroke works on the
 * container's selected view, while the other effects go through Targets.
 */
#include "game/location/input/appliances/appliances.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/appliances/input_animation_container.h"

namespace Tidewell {

REGISTER_STORED(StrokeAppliance);
REGISTER_STORED(BaseTargetsAppliance);
REGISTER_STORED(OneTimeJumpAppliance);
REGISTER_STORED(OneTimePunchAppliance);
REGISTER_STORED(ContinuousPunchAppliance);
REGISTER_STORED(ContinuousBlinkAppliance);

bool StrokeAppliance::PlaysOnce(const InputAnimationContainer& container) const {
  return container.Stroke().PlayOnce();
}

void StrokeAppliance::OnAnimationPlaying(InputAnimationContainer& container) {
  // SelectedView is dereferenced here, so it has to be set before a stroke plays.
  container.Stroke().Play(*container.SelectedView, container.LocationGrid);
}

void StrokeAppliance::OnAnimationStopped(InputAnimationContainer& container) { container.Stroke().Stop(); }

// Turns the weak references into Refs in stored order and leaves out targets that are gone: of
// three targets with the second destroyed, the first and third come back. With none left, the
// loops below do nothing.
std::vector<Ref<SceneObject>> BaseTargetsAppliance::Targets() const {
  std::vector<Ref<SceneObject>> targets;
  for (const auto& target : _targets)
    if (Alive(target)) targets.push_back(target.Lock());
  return targets;
}

bool OneTimeJumpAppliance::PlaysOnce(const InputAnimationContainer& container) const {
  return container.OneTimeJump().PlayOnce();
}

void OneTimeJumpAppliance::OnAnimationPlaying(InputAnimationContainer& container) {
  for (const auto& target : Targets()) container.OneTimeJump().Play(target);
}

bool OneTimePunchAppliance::PlaysOnce(const InputAnimationContainer& container) const {
  return container.OneTimePunch().PlayOnce();
}

void OneTimePunchAppliance::OnAnimationPlaying(InputAnimationContainer& container) {
  for (const auto& target : Targets()) container.OneTimePunch().Play(target);
}

bool ContinuousPunchAppliance::PlaysOnce(const InputAnimationContainer& container) const {
  return container.ContinuousPunch().PlayOnce();
}

void ContinuousPunchAppliance::OnAnimationPlaying(InputAnimationContainer& container) {
  for (const auto& target : Targets()) container.ContinuousPunch().Play(target);
}

void ContinuousPunchAppliance::OnAnimationStopped(InputAnimationContainer& container) {
  // The list is built anew, so a target destroyed since the start is skipped, and SetTargets
  // between play and stop changes which objects are stopped.
  for (const auto& target : Targets()) container.ContinuousPunch().Stop(target);
}

bool ContinuousBlinkAppliance::PlaysOnce(const InputAnimationContainer& container) const {
  return container.ContinuousBlink().PlayOnce();
}

void ContinuousBlinkAppliance::OnAnimationPlaying(InputAnimationContainer& container) {
  for (const auto& target : Targets()) container.ContinuousBlink().Play(target);
}

void ContinuousBlinkAppliance::OnAnimationStopped(InputAnimationContainer& container) {
  for (const auto& target : Targets()) container.ContinuousBlink().Stop(target);
}

}  // namespace Tidewell
