#pragma once

#include <vector>

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Image;
class Material;

// All of BaseLocationItem that does not depend on the class of its model.
class LocationItemCore : public virtual Object {
public:
  // Greys every image of the entry, or gives each its own look back.
  void SetGrayscaleMaterial();
  void SetDefaultMaterial();

protected:
  virtual Ref<SceneObject> EntryObject() const = 0;
  Ref<Material> _grayscaleMaterial;

private:
  void CacheGraphics();

  std::vector<Ref<Image>> _cachedGraphics;
};

// An entry of the switch popup, a permanent or a temporary expedition, that can be greyed while it cannot be played.
template <class TModel>
class BaseLocationItem : public BaseUiElement<TModel>, public LocationItemCore {
protected:
  Ref<SceneObject> EntryObject() const final { return this->Owner(); }
};

}  // namespace Tidewell
