/*
 * Declares the component that turns map clicks into a single selection, which lasts until another
 * object replaces it or something hides it.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/messages/input_messages.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class ILocationGrid;
class ILocationItemsProvider;
class InputAnimationContainer;
class ISelectedView;

// Keeps the one selected object of the map, and plays its answer to the tap.
class ClickSystem final : public Component, public virtual IInitializable {
public:
  // Must come before the first Show, which asks the provider for the object behind the view.
  void Setup(Ref<ILocationGrid> locationGrid, Ref<ILocationItemsProvider> locationItemsProvider);
  // The message subscriptions last while the component is enabled, so clicks count only between
  // Initialize and Release.
  void Initialize() override { SetEnabled(true); }
  void Release() override { SetEnabled(false); }

  const Ref<InputAnimationContainer>& GetInputAnimationContainer() const { return _inputAnimationContainer; }
  // Null while nothing is selected.
  const Ref<ISelectedView>& SelectedView() const { return _selectedView; }

  // Replaces the current selection. An object without a BaseView or a location object leaves
  // nothing selected.
  void Show(const Ref<SceneObject>& gameObject, const Ref<IInputVisualAppliance>& visualAppliance);
  void Hide();
  // Hides the selection if it is that item's.
  void Deselect(uint32_t itemId);

private:
  void OnAwake() override { SetEnabled(false); }
  void OnEnable() override;
  void OnClick(const Message::Input::Click& message);
  void OnPointerDown(const Message::Input::PointerDown& message);
  void OnElementShown(const Message::Ui::Element::Shown& message);
  void OnSelect(const Message::LocationItem::Select& message);
  void OnItemsRemoved(const Message::LocationItem::Removed& message);

  Ref<InputAnimationContainer> _inputAnimationContainer;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<ISelectedView> _selectedView;
  // Goes with _selectedView: Hide calls it without a null check whenever a view is selected.
  Ref<IInputVisualAppliance> _selectedItemVisualAppliance;

  STORED(ClickSystem, Component, _inputAnimationContainer);
};

}  // namespace Tidewell
