#pragma once

#include <string>

namespace Tidewell {

class SceneObject;

// Calls the method that a clip's event names on every component of the object that has it; an error when none has.
void CallAnimationEvent(const SceneObject& object, const std::string& method);

}  // namespace Tidewell
