/*
 * Runs a chain of appliances around the hooks of the subclasses. Playing remembers the container
 * weakly, so that StopAnimation, which takes no argument, can find it again.
 */
#include "game/location/input/appliances/input_visual_appliance.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/location/input/appliances/input_animation_container.h"

namespace Tidewell {
namespace {

void LogApplianceFailure(std::string_view operation, const std::exception& error) {
  Log::Error(
      Format("[BaseInputVisualAppliance] Error occured on {}\nMessage: {}\nStackTrace: ", operation, error.what()));
}

}  // namespace

REGISTER_STORED(BaseInputVisualAppliance);

const Ref<IInputVisualAppliance>& EmptyAppliance::Default() {
  static const Ref<IInputVisualAppliance> shared = New<EmptyAppliance>();
  return shared;
}

bool BaseInputVisualAppliance::CanPlayOnceOnly(const Ref<InputAnimationContainer>& container) {
  // Without a container there is nothing to replay.
  if (!container) return true;
  try {
    _animationContainer = container;
    // Only this link answers; the parent is not asked.
    return PlaysOnce(*container);
  } catch (const std::exception& error) {
    LogApplianceFailure("CanPlayOnceOnly", error);
    return false;
  }
}

void BaseInputVisualAppliance::PlayAnimation(const Ref<InputAnimationContainer>& container) {
  if (!container) return;
  try {
    // Set before the calls that may throw, so that the StopAnimation in the handler can still
    // reach the container and undo a half-started effect, the parent's included.
    _animationContainer = container;
    if (_parent) _parent->PlayAnimation(container);
    OnAnimationPlaying(*container);
  } catch (const std::exception& error) {
    LogApplianceFailure("PlayAnimation", error);
    StopAnimation();
  }
}

void BaseInputVisualAppliance::StopAnimation() {
  try {
    if (_parent) _parent->StopAnimation();
    // The hook is skipped if the container is gone or the animation was already stopped, but the
    // parent is told each time.
    if (const auto container = _animationContainer.Lock()) OnAnimationStopped(*container);
    _animationContainer = nullptr;
  } catch (const std::exception& error) {
    LogApplianceFailure("StopAnimation", error);
  }
}

}  // namespace Tidewell
