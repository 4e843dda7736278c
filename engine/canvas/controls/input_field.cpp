/*
 * Edits a line or block of text at a caret and shows it in a label. Focus subscribes to typing,
 * edit keys, frames and presses, and those subscriptions are themselves the focused state. Edits
 * meet in Replace, which hands the new text to SetText for the limit, the label and the event.
 * Caret positions count characters, not bytes.
 */
#include "engine/canvas/controls/input_field.h"

#include <algorithm>
#include <utility>

#include "base/async/scope_guard.h"
#include "base/text/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/device/platform.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"

namespace Tidewell {

REGISTER_STORED(InputField);

void InputField::SetText(std::string_view text) {
  const std::string former = _text;
  SetTextWithoutNotify(text);
  // The flag is touched only when the text has changed. If it was already set, a handler is
  // calling, and the new text stays without a second event.
  if (_text == former || std::exchange(_isNotifying, true)) return;
  // Clears the flag even if a handler throws, and keeps the field alive until then.
  const ScopeGuard done([held = Ref(this)] { held->_isNotifying = false; });
  OnValueChanged.Invoke(std::string(_text));
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  _text = Substring(text, 0, _characterLimit > 0 ? static_cast<size_t>(_characterLimit) : std::string::npos);
  // A shorter text pulls the caret back, so it stays a valid position for Replace.
  _caretIndex = std::min(_caretIndex, CharacterCount(_text));
  _label->SetRich(false);
  if (_isMasked) {
    std::string dots;
    // One dot for each character keeps caret positions the same in the label and in the text.
    for (size_t i = CharacterCount(_text); i > 0; --i) dots += "\u2022";
    _label->SetText(dots);
  } else {
    _label->SetText(_text);
  }
  if (_placeholder) _placeholder->SetActive(_text.empty());
}

void InputField::Focus() {
  if (IsFocused() || !IsActiveAndEnabled()) return;
  _caretIndex = CharacterCount(_text);
  _caret = SceneObject::CreateRect("Caret", _label->Owner())->AddComponent<Image>();
  _caret->SetRaycastTarget(false);
  _typing += Input::OnText().Subscribe(this, &InputField::Insert);
  _typing += Input::OnEditKey().Subscribe(this, &InputField::OnEditKey);
  _typing += Loop::On(Stage::LateFrame).Subscribe(this, &InputField::ShowCaret);
  _typing += EventSystem::OnAnyPress().Subscribe(this, [this](const PointerEvent& press) {
    if (!press.CurrentRaycast.Target || !press.CurrentRaycast.Target->IsChildOf(*Owner())) Unfocus();
  });
}

void InputField::Unfocus() {
  if (!IsFocused()) return;
  // Must come before the event: the field then counts as unfocused, so a handler that calls
  // Unfocus does not raise OnEndEdit again.
  _typing.Clear();
  _caret->SetEnabled(false);
  _caret->Owner()->Destroy();
  OnEndEdit.Invoke(std::string(_text));
}

void InputField::OnAwake() { SetTextWithoutNotify(std::string(_text)); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  Unfocus();
}

void InputField::OnPointerClick(const PointerEvent& event) {
  if (!IsInteractable()) return;
  Focus();
  // The layout measures from the minimum corner of the label's rectangle, not from its pivot.
  const Vector2 inBox = ScreenToLocalPoint(*_label->Owner(), event.Position) - _label->GetRect()->LocalRect().Min();
  _caretIndex = std::min(_label->GetLayout().CaretIndexAt(inBox), CharacterCount(_text));
}

void InputField::OnEditKey(EditKey key) {
  const size_t length = CharacterCount(_text);
  // One position back, but never below 0: at the start, Backspace replaces no characters.
  const size_t before = _caretIndex - std::min<size_t>(_caretIndex, 1);
  switch (key) {
    case EditKey::Backspace:
      return Replace(before, _caretIndex - before, {});
    case EditKey::Delete:
      // At the end of the text there is nothing left to remove, and the count is cut to fit.
      return Replace(_caretIndex, 1, {});
    case EditKey::Left:
    case EditKey::Home:
      _caretIndex = key == EditKey::Left ? before : 0;
      return;
    case EditKey::Right:
    case EditKey::End:
      _caretIndex = key == EditKey::Right ? std::min(_caretIndex + 1, length) : length;
      return;
    case EditKey::Paste:
      return Insert(Platform::Desktop()->Clipboard());
    case EditKey::Enter:
      if (_isMultiline) return Insert("\n");
      OnSubmit.Invoke(std::string(_text));
      // Raises OnEndEdit, so handlers hear of the submit first.
      return Unfocus();
  }
}

void InputField::Insert(const std::string& typed) {
  std::u32string characters = DecodeUtf8(typed);
  std::erase_if(characters,
                [this](char32_t character) { return character < ' ' && !(_isMultiline && character == '\n'); });
  const int room = _characterLimit - static_cast<int>(CharacterCount(_text));
  // Cut here rather than in SetText, which would drop the end of the old text instead. With a
  // limit of 10 and 8 characters present, pasting "abcde" in the middle inserts "ab".
  if (_characterLimit > 0) characters = characters.substr(0, static_cast<size_t>(std::max(room, 0)));
  Replace(_caretIndex, 0, characters);
}

void InputField::Replace(size_t first, size_t count, std::u32string_view characters) {
  // Set before SetText, so handlers see the new caret and any shortening clamps it.
  _caretIndex = first + characters.size();
  // Decoded first, so that positions fall on whole characters and not inside a UTF-8 sequence.
  SetText(EncodeUtf8(DecodeUtf8(_text).replace(first, count, characters)));
}

void InputField::ShowCaret() const {
  const Rect line = _label->GetLayout().CaretRect(_caretIndex);
  // Lit for the first 600 ms of each second: on at 12.3 s, off at 12.7 s.
  const bool isLit = Time::RealTime() % 1s < 600ms;
  _caret->SetColor(_label->GetColor().WithAlpha(isLit ? 1 : 0));
  _caret->GetRect()->SetAnchors({}, {});
  _caret->GetRect()->SetOffsets(line.Min(), line.Max() + Vector2{2, 0});
}

}  // namespace Tidewell
