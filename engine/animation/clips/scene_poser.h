#pragma once

#include <map>
#include <string>

#include "engine/animation/clips/animation_clip.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// Shows clips on scene objects, found by name below a root. It touches only what the clip animates, remembers what
// that was at rest, and puts it back when a clip comes that leaves it alone.
class ScenePoser {
public:
  // A NotFoundError for a name that is not there.
  static Ref<SceneObject> Find(const Ref<SceneObject>& root, const std::string& name);

  // With no clip, everything goes back to rest.
  void Show(const Ref<SceneObject>& root, const Ref<AnimationClip>& clip, float time);

private:
  struct Puppet {
    Weak<SceneObject> Target;
    PartPose Rest;  // Not changes but the object's own values, of whatever is animated now.
  };

  static void Move(SceneObject& object, const PartPose& pose, PartPose& rest);
  static void Recolor(SceneObject& object, const PartPose& pose, PartPose& rest);
  static void Swap(SceneObject& object, const PartPose& pose, PartPose& rest);

  std::map<std::string, Puppet> _puppets;
};

}  // namespace Tidewell
