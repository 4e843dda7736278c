#pragma once

#include "engine/canvas/controls/selectable.h"
#include "engine/input/input.h"

namespace Tidewell {

class Image;
class TextLabel;

// A text that the player types. A tap gives it the keyboard; Enter or a press elsewhere takes it away.
class InputField final : public Selectable {
public:
  const std::string& Text() const { return _text; }

  // Called from a handler of OnValueChanged, it changes the text without raising the event again.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit) { _characterLimit = limit; }

  // A masked field shows a dot for each character, as a password's does.
  bool IsMasked() const { return _isMasked; }
  void SetMasked(bool isMasked) {
    _isMasked = isMasked;
    SetTextWithoutNotify(std::string(_text));
  }

  bool IsFocused() const { return !_typing.IsEmpty(); }
  void Focus();
  void Unfocus();

  Event<std::string> OnValueChanged;
  Event<std::string> OnSubmit;
  Event<std::string> OnEndEdit;

private:
  void OnAwake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnEditKey(EditKey key);
  void Insert(const std::string& typed);
  void Replace(size_t first, size_t count, std::u32string_view characters);
  void ShowCaret() const;

  std::string _text;
  int _characterLimit = 0;  // 0 is no limit.
  bool _isMultiline = false;
  bool _isMasked = false;
  Ref<TextLabel> _label;
  Ref<SceneObject> _placeholder;
  Ref<Image> _caret;
  size_t _caretIndex = 0;
  Subscriptions _typing;
  bool _isNotifying = false;

  STORED(InputField, Selectable, _text, _characterLimit, _isMultiline, _isMasked, _label, _placeholder);
};

}  // namespace Tidewell
