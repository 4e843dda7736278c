#pragma once

#include "base/math/color.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Image;

class UiProgressBarModel : public BaseUiElementModel {
public:
  float NormalizedValue() const { return _normalizedValue; }

  // A bar that shows redraws at once.
  void SetNormalizedValue(float value) {
    _normalizedValue = value;
    UpdateModel();
  }

private:
  float _normalizedValue = 0;
};

// Fills an image, by widening it up to the width that it has in the template, or with `_isField` by its fill amount.
class UiProgressBar : public BaseUiElement<UiProgressBarModel> {
public:
  const Ref<Image>& FillImage() const { return _fillImage; }

protected:
  Task<> OnCreateElement() override;
  void OnModelUpdated() override { Redraw(); }

private:
  void Redraw();

  Ref<Image> _fillImage;
  float _minValue = 0;  // The least width of a fill that is not empty.
  bool _isField = false;
  float _fillStartValue = 0;
  float _fillEndValue = 1;
  std::optional<float> _barStartLength;

  STORED(UiProgressBar, BaseUiElement, _fillImage, _minValue, _isField, _fillStartValue, _fillEndValue);
};

// Also colours its fill, by the lowest range that reaches the value.
class ColoredUiProgressBar final : public UiProgressBar {
  struct ColoredRange {
    float _range = 0;
    Color _color;

    STORED_RECORD(_range, _color);
  };

  void OnShow() override { Recolor(); }
  void OnModelUpdated() override;
  void Recolor() const;

  std::vector<ColoredRange> _coloredRanges;

  STORED(ColoredUiProgressBar, UiProgressBar, _coloredRanges);
};

// Shows progress by switching on a row of objects.
class ObjectsUiProgressBar final : public UiProgressBar {
  void OnShow() override { OnModelUpdated(); }
  void OnModelUpdated() override;

  std::vector<Ref<SceneObject>> _gameObjects;

  STORED(ObjectsUiProgressBar, UiProgressBar, _gameObjects);
};

}  // namespace Tidewell
