/*
 * Changes the material of the images under an entry, which are collected at the first change of
 * look and then reused.
 */
#include "game/location/interface/base_location_item.h"

#include <functional>

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// The entry's own image, then each child's, each followed by all below it, depth first.
void LocationItemCore::CacheGraphics() {
  // An empty list means not collected yet, so an entry without images is searched again at the
  // next call. An image added after the list was filled is not in it.
  if (!_cachedGraphics.empty()) return;
  const Ref<SceneObject> root = EntryObject();
  if (!root) return;
  if (const auto image = root->GetComponent<Image>()) _cachedGraphics.push_back(image);
  const std::function<void(const Ref<SceneObject>&)> collect = [&](const Ref<SceneObject>& object) {
    if (const auto image = object->GetComponent<Image>()) _cachedGraphics.push_back(image);
    for (const auto& child : object->Children()) collect(child);
  };
  for (const auto& child : root->Children()) collect(child);
}

void LocationItemCore::SetGrayscaleMaterial() {
  CacheGraphics();
  // The list is not refreshed, so an image in it may have been destroyed since.
  for (const auto& image : _cachedGraphics)
    if (Alive(image)) image->SetMaterial(_grayscaleMaterial);
}

void LocationItemCore::SetDefaultMaterial() {
  CacheGraphics();
  for (const auto& image : _cachedGraphics)
    if (Alive(image)) image->SetMaterial(nullptr);
}

}  // namespace Tidewell
