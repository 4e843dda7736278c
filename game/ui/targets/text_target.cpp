/*
 * Carries key, text, colour and size changes from a template to its text label. A new key or tag
 * writes no text here: it raises LocalizationKeyChangedEvent, and the TextHandler holding the
 * target looks the key up and answers through SetText.
 */
#include "game/ui/targets/text_target.h"

#include "base/text/text.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"
#include "game/core/log/log.h"

namespace Tidewell {

const std::string& TextTarget::LocalizationKey() const {
  // A blank override falls through: with _key "a.title", an override of "" gives "a.title" and
  // "b.title" gives "b.title".
  if (IsBlank(_overridedKey)) return _key;
  return _overridedKey;
}

void TextTarget::SetText(std::string text) { _text->SetText(std::move(text)); }

void TextTarget::SetLocalizationKey(std::string key) {
  _overridedKey = std::move(key);
  RefreshLocalization();
}

void TextTarget::AddContextTag(LocalizationTag tag) {
  // Read the name before the tag is moved from; within one call the order of the two arguments
  // would not be fixed.
  const std::string name = tag.ParameterKey();
  _contextTags.Set(name, std::move(tag));
  RefreshLocalization();
}

void TextTarget::RefreshLocalization() { LocalizationKeyChangedEvent.Invoke(this); }

void TextTarget::RefreshText() {
  if (!Alive(_text)) return Log::Error("(TextTarget) Missing _text reference found!");
  _text->SetText(_text->Text());
}

void TextTarget::SetColor(Color color) {
  // Forget the colour kept by SetMaterial, or a later material without a tint would bring the
  // older one back.
  _colorUnderMaterial.reset();
  _text->SetColor(color);
}

void TextTarget::SetAlpha(float alpha) { _text->SetColor(_text->GetColor().WithAlpha(alpha)); }

void TextTarget::SetMaterial(const GraphicMaterial& material) {
  const Color shown = _text->GetColor();
  // Only the first material since SetColor records the colour: white text tinted red and then
  // given an untinted material turns white again. The alpha shown now is kept in either case.
  _colorUnderMaterial = _colorUnderMaterial.value_or(shown);
  _text->SetColor(material.Tint.value_or(*_colorUnderMaterial).WithAlpha(shown.A));
  _text->SetGrey(material.IsGrey);
}

void TextTarget::SetEnabled(bool value) { _text->SetEnabled(value); }

// The current height counts as that of one line: 20 with three lines becomes 60, and another call
// would start from 60.
void TextTarget::SetPreferredHeight() {
  if (const auto rect = _text->GetRect())
    rect->SetSizeDelta(rect->SizeDelta() * Vector2{1, static_cast<float>(_text->GetLayout().LineCount())});
}

void TextTarget::SetPreferredWidth() {
  const auto rect = _text->GetRect();
  if (!rect) return;
  const size_t characters = CharacterCount(_text->GetLayout().PlainText());
  rect->SetSizeDelta(rect->SizeDelta() * Vector2{static_cast<float>(characters), 1});
}

void TextTarget::OnValidate() {
  if (!_text) _text = Owner()->GetComponent<TextLabel>();
}

REGISTER_STORED(TextTarget);

}  // namespace Tidewell
