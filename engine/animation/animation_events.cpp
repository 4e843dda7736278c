/*
 * Calls the named method on the live components of a living object, looping over a copy of their
 * list so that a method may add or remove components meanwhile.
 */
#include "engine/animation/animation_events.h"

#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

void CallAnimationEvent(const SceneObject& object, const std::string& method) {
  if (!object.IsAlive()) return;
  RunReporting([&] {
    bool isReceived = false;
    for (const auto& component : std::vector(object.Components()))
      isReceived |= Alive(component) && component->CallMethod(method);
    if (!isReceived) throw NotFoundError(Format("{}: nothing receives the event \"{}\".", object.Path(), method));
  });
}

}  // namespace Tidewell
