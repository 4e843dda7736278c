#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class Image;
class Sprite;

// Shows one of several sprites on the image of its object, the same one each time it is enabled.
class RandomImageSprite final : public Component {
  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;

  Ref<Image> _image;
  std::vector<Ref<Sprite>> _sprites;

  STORED(RandomImageSprite, Component, _image, _sprites);
};

}  // namespace Tidewell
