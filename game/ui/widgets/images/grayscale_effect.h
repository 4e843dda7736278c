#pragma once

#include <utility>
#include <vector>

#include "base/math/color.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Image;
class Material;
class TextLabel;

// Turns the image of its object grey, as far as `_strength` says, and back. Each effect greys through a copy of the
// grey material of its own, so two images never share a strength. The labels drawn on it lose their coloured edge
// meanwhile, or a greyed button's label would read green on grey.
class GrayscaleEffect final : public Component {
public:
  void Show();
  void Hide();

private:
  void OnValidate() override;

  // Remembers the image's material and makes the copy, when there is none or it has been destroyed.
  void InitializeMaterials();
  void GreyLabels(bool isGrey);

  Ref<Image> _image;
  Ref<Material> _grayScaleMaterial;
  float _strength = 1;

  Ref<Material> _material;
  Ref<Material> _originalMaterial;
  std::vector<std::pair<Weak<TextLabel>, Color>> _labelOutlines;  // As they were before the first greying.

  STORED(GrayscaleEffect, Component, _image, _grayScaleMaterial, _strength);
};

}  // namespace Tidewell
