#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class Image;

// Turns the image of its object grey, and back.
class GrayscaleEffect final : public Component {
public:
  void Show() const;
  void Hide() const;

private:
  void OnValidate() override;

  Ref<Image> _image;

  STORED(GrayscaleEffect, Component, _image);
};

}  // namespace Tidewell
