/*
 * Turns a model's normalized value into a fill, a colour or a number of active objects. The plain
 * bar redraws its image, the coloured one does so too and then picks a colour, and the bar of
 * objects only switches its objects on an update.
 */
#include "game/ui/widgets/progress/ui_progress_bar.h"

#include <algorithm>

#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(UiProgressBar);
REGISTER_STORED(ColoredUiProgressBar);
REGISTER_STORED(ObjectsUiProgressBar);

Task<> UiProgressBar::OnCreateElement() {
  Redraw();
  return BaseUiElement::OnCreateElement();
}

void UiProgressBar::Redraw() {
  constexpr float HiddenWidth = -0.1f;
  if (!Model() || !_fillImage) return;
  const float fill = LerpUnclamped(_fillStartValue, _fillEndValue, Model()->NormalizedValue());
  if (_isField) return _fillImage->SetFillAmount(fill);

  const Ref<RectTransform> rect = _fillImage->GetRect();
  // Measured once, before the first resize; measured later, it would be the width of an already
  // shortened fill.
  if (!_barStartLength) _barStartLength = rect->Size().X;
  const float width = *_barStartLength * Clamp01(fill);
  rect->SetSize({width > 0 ? std::max(width, _minValue) : HiddenWidth, rect->Size().Y});
}

void ColoredUiProgressBar::OnModelUpdated() {
  UiProgressBar::OnModelUpdated();
  Recolor();
}

void ColoredUiProgressBar::Recolor() const {
  const ColoredRange* reaching = nullptr;
  const ColoredRange* highest = &_coloredRanges.at(0);
  for (const ColoredRange& range : _coloredRanges) {
    if (range._range >= highest->_range) highest = &range;
    // With ranges 0.3, 0.7 and 1 in any order, 0.5 takes the colour of 0.7, while 1.2 exceeds them
    // all and falls back to the highest.
    if (range._range >= Model()->NormalizedValue() && (!reaching || range._range < reaching->_range)) reaching = &range;
  }
  FillImage()->SetColor((reaching ? reaching : highest)->_color);
}

void ObjectsUiProgressBar::OnModelUpdated() {
  // Four objects at 0.5 give 1, so the first two are on; at 0 the result is -1 and none is.
  const int last = TruncateToInt(Model()->NormalizedValue() * static_cast<float>(_gameObjects.size()) - 1);
  for (int index = 0; const auto& object : _gameObjects) object->SetActive(index++ <= last);
}

}  // namespace Tidewell
