/*
 * Shows a chosen option in a caption and opens a list to choose another. Open fills the list with
 * copies of the item, and a tap on one closes the list before setting the value. Values pass
 * through SetValueWithoutNotify, which keeps them in range.
 */
#include "engine/canvas/controls/dropdown.h"

#include <utility>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Dropdown);

void Dropdown::SetOptions(std::vector<std::string> options) {
  _options = std::move(options);
  Close();
  // Fits the old index to the new options and refreshes the caption, without an event.
  SetValueWithoutNotify(_value);
}

void Dropdown::SetValue(int index) {
  const int former = _value;
  SetValueWithoutNotify(index);
  // Compares after clamping: with three options and 2 chosen, asking for 7 gives 2 again and
  // raises nothing.
  if (_value != former) OnValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  _value = _options.empty() ? 0 : Clamp(index, 0, static_cast<int>(_options.size()) - 1);
  _caption->SetText(_options.empty() ? "" : _options.at(static_cast<size_t>(_value)));
}

void Dropdown::OnEnable() {
  WhileEnabled(EventSystem::OnAnyPress().Subscribe(this, &Dropdown::OnAnyPress));
  SetValueWithoutNotify(_value);
  Close();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) _list->IsActiveSelf() ? Close() : Open();
}

void Dropdown::OnAnyPress(const PointerEvent& event) {
  const Ref<SceneObject>& pressed = event.CurrentRaycast.Target;
  // A press on the dropdown itself is left to OnPointerClick. Closing here as well would make the
  // click that follows open the list again.
  if (!pressed || !pressed->IsChildOf(*Owner())) Close();
}

void Dropdown::Open() {
  _list->SetActive(true);
  for (int index = 0; const std::string& option : _options) {
    const Ref<Button> item = _shownItems.emplace_back(Instantiate(_item, _item->Owner()->Parent()));
    item->Owner()->SetActive(true);
    item->Owner()->GetComponentInChildren<TextLabel>()->SetText(option);
    const auto choose = [this, chosen = index++] {
      // Destroys the item whose click is running; Button::Press holds a reference to it until the
      // handlers are done.
      Close();
      SetValue(chosen);
    };
    item->OnClick.Subscribe(this, choose).Detach();
  }
}

void Dropdown::Close() {
  _list->SetActive(false);
  // The list is emptied before the items go, so a nested Close finds none to destroy twice.
  for (const auto& item : std::exchange(_shownItems, {})) item->Owner()->DestroyImmediate();
}

}  // namespace Tidewell
