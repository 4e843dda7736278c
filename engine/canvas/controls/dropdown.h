#pragma once

#include "engine/canvas/controls/selectable.h"

namespace Tidewell {

class Button;
class TextLabel;

// One of a list of texts. A tap opens the list, which is filled with copies of an inactive item inside it.
class Dropdown final : public Selectable {
public:
  const std::vector<std::string>& Options() const { return _options; }
  void SetOptions(std::vector<std::string> options);

  int Value() const { return _value; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  Event<int> OnValueChanged;

private:
  void OnEnable() override;
  void OnPointerClick(const PointerEvent&) override;
  void OnAnyPress(const PointerEvent& event);
  void Open();
  void Close();

  std::vector<std::string> _options;
  int _value = 0;
  Ref<TextLabel> _caption;
  Ref<SceneObject> _list;
  Ref<Button> _item;
  std::vector<Ref<Button>> _shownItems;

  STORED(Dropdown, Selectable, _options, _value, _caption, _list, _item);
};

}  // namespace Tidewell
