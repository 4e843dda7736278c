/*
 * Keeps a value within its range and moves the fill and handle anchors to match. Presses and drags
 * go through SetValue, which notifies, and on to SetValueWithoutNotify, the one place that changes
 * the value.
 */
#include "engine/canvas/controls/slider.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Slider);

void Slider::SetValue(float value) {
  const float former = _value;
  SetValueWithoutNotify(value);
  if (_value != former) OnValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
  // Rounding comes before clamping, so the ends win: in a range of 0 to 2.5, 2.7 rounds to 3 and
  // becomes 2.5.
  _value = std::isnan(value) ? _minValue : Clamp(_wholeNumbers ? std::nearbyint(value) : value, _minValue, _maxValue);
  const float share = NormalizedValue();
  if (_fillRect) _fillRect->SetAnchors({0, 0}, {share, 1});
  if (_handleRect) _handleRect->SetAnchors({share, 0.5f}, {share, 0.5f});
}

float Slider::NormalizedValue() const { return InverseLerp(_minValue, _maxValue, _value); }

void Slider::SetRange(float min, float max) {
  _minValue = min;
  _maxValue = max;
  SetValue(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  // The handle is anchored within its parent, so the pointer is measured there too.
  const Ref<SceneObject> track = _handleRect ? _handleRect->Owner()->Parent() : Owner();
  const Rect area = track->GetRect()->LocalRect();
  SetValue(Lerp(_minValue, _maxValue, InverseLerp(area.X, area.Max().X, ScreenToLocalPoint(*track, event.Position).X)));
}

}  // namespace Tidewell
