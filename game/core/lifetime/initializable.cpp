/*
 * Passes a container's start or end on to its tree, Release in the same order as Initialize.
 */
#include "game/core/lifetime/initializable.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

void IInitializable::InitializeOthersBelow(const SceneObject& root) const {
  // The search can find the caller too; without the skip it would re-enter itself.
  for (const auto& other : root.GetComponentsInChildren<IInitializable>(Inactive::Include))
    if (other.Get() != this) other->Initialize();
}

void IInitializable::ReleaseOthersBelow(const SceneObject& root) const {
  for (const auto& other : root.GetComponentsInChildren<IInitializable>(Inactive::Include))
    if (other.Get() != this) other->Release();
}

}  // namespace Tidewell
