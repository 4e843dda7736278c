#pragma once

#include "engine/canvas/controls/selectable.h"

namespace Tidewell {

// A value between two ends, from left to right. Its fill and its handle are anchored to that share of their parents.
class Slider final : public Selectable, public IDragHandler {
public:
  float Value() const { return _value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;

  float MinValue() const { return _minValue; }
  float MaxValue() const { return _maxValue; }
  void SetRange(float min, float max);

  Event<float> OnValueChanged;

private:
  void OnAwake() override { SetValueWithoutNotify(_value); }
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  float _value = 0;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;

  STORED(Slider, Selectable, _value, _minValue, _maxValue, _wholeNumbers, _fillRect, _handleRect);
};

}  // namespace Tidewell
