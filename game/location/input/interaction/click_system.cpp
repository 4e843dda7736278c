/*
 * Keeps at most one map object selected, driven by messages. A click on a live view ends in Show,
 * which clears the old selection, finds the location object behind the view, starts its animation
 * and publishes Selected. Clicks elsewhere on the map, grabs, popups and removed items end in
 * Hide, which undoes this and publishes Deselected. The view and its appliance are set and cleared
 * as a pair, and the animation container holds the same view for the appliance to use.
 */
#include "game/location/input/interaction/click_system.h"

#include "base/async/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "game/location/input/appliances/input_animation_container.h"
#include "game/location/input/appliances/input_visual_appliance.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/objects/location_objects_module.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/base_view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

REGISTER_STORED(ClickSystem);

void ClickSystem::Setup(Ref<ILocationGrid> locationGrid, Ref<ILocationItemsProvider> locationItemsProvider) {
  _inputAnimationContainer->LocationGrid = std::move(locationGrid);
  _locationItemsProvider = std::move(locationItemsProvider);
}

void ClickSystem::OnEnable() {
  WhileEnabled(Message::Input::Click::Subscribe(this, &ClickSystem::OnClick));
  WhileEnabled(Message::Input::PointerDown::Subscribe(this, &ClickSystem::OnPointerDown));
  WhileEnabled(Message::Input::Grab::Begin::Subscribe(this, &ClickSystem::Hide));
  WhileEnabled(Message::Ui::Element::Shown::Subscribe(this, &ClickSystem::OnElementShown));
  // Closing the bubbles by the back key leaves the map as a tap on open ground would.
  WhileEnabled(Message::Ui::HideBubbles::Subscribe(this, &ClickSystem::Hide));
  WhileEnabled(Message::LocationItem::Select::Subscribe(this, &ClickSystem::OnSelect));
  WhileEnabled(Message::LocationItem::Removed::Subscribe(this, &ClickSystem::OnItemsRemoved));
}

void ClickSystem::Show(const Ref<SceneObject>& gameObject, const Ref<IInputVisualAppliance>& visualAppliance) {
  const bool isSelected = _selectedView && _selectedView->GameObject() == gameObject;
  // A repeated tap on the selected object changes nothing if CanPlayOnceOnly holds; otherwise the
  // selection is hidden and built again, with a new Deselected and Selected.
  if (isSelected && visualAppliance->CanPlayOnceOnly(_inputAnimationContainer)) return;
  // Done before the lookup, so an object that turns out to have no location object still clears
  // the old selection.
  Hide();

  const auto view = gameObject->GetComponent<BaseView>();
  const auto object =
      view ? _locationItemsProvider->GetLocationObjectsModule()->GetLocationObject(view->ItemId()) : nullptr;
  if (!object) return;

  const auto selected = New<SelectedLocationObject>(gameObject, object);
  // The container must hold the new view before PlayAnimation, which is handed nothing but the
  // container.
  _inputAnimationContainer->SelectedView = selected;
  _selectedItemVisualAppliance = visualAppliance;
  visualAppliance->PlayAnimation(_inputAnimationContainer);
  _selectedView = selected;
  // Other kinds of location object are selected too, but without a message.
  if (const auto item = As<ILocationItem>(object)) Message::LocationItem::Selected::Publish(item->Model());
}

void ClickSystem::Hide() {
  // Makes repeated calls harmless: several messages may ask to hide for one action, and Deselected
  // is published once.
  if (!_selectedView) return;
  // Stopped while the container still holds the view, which is cleared on the next line.
  std::exchange(_selectedItemVisualAppliance, nullptr)->StopAnimation();
  _inputAnimationContainer->SelectedView = nullptr;
  // The field is emptied before Deselected goes out, so a subscriber that calls Hide again returns
  // at once.
  if (const auto item = As<ILocationItem>(std::exchange(_selectedView, nullptr)->GetLocationObject()))
    Message::LocationItem::Deselected::Publish(item->Model());
}

void ClickSystem::OnClick(const Message::Input::Click& message) {
  // Null when the tap hit something other than a scene object, and then the selection is hidden
  // unless the interface was hit.
  const auto target = As<GameObjectClickTarget>(message.ClickTarget);
  // A view that the tap itself put away (a friend's gift, taken at once) is not selected: its outline would stay on
  // the empty ground.
  if (target && target->VisualAppliance && Alive(target->GameObject) && target->GameObject->IsActiveInHierarchy() &&
      target->GameObject->GetComponent<IView>())
    Show(target->GameObject, target->VisualAppliance);
  else if (!Is<UiClickTarget>(message.ClickTarget))
    Hide();
}

void ClickSystem::OnPointerDown(const Message::Input::PointerDown& message) {
  // A press on open ground hides at once; a press on an element leaves the choice to the click
  // that may follow.
  if (!message.PointedElement) Hide();
}

void ClickSystem::OnElementShown(const Message::Ui::Element::Shown& message) {
  // Elements that are not popups, and popups whose model sets KeepVisualAppliance, leave the
  // selection alone.
  if (message.Element->RootType() == UiElementRootType::Popup && !message.ElementModel->KeepVisualAppliance) Hide();
}

void ClickSystem::OnSelect(const Message::LocationItem::Select& message) {
  const auto& object = message.SceneObject;
  const auto target = New<GameObjectClickTarget>(object->Position(), object, message.VisualAppliance);
  // Set before publishing, so that subscribers can tell this click from a real tap. It comes back
  // to OnClick like any other, which does the selecting.
  target->BySelection = true;
  Message::Input::Click::Publish(target, false);
}

void ClickSystem::Deselect(uint32_t itemId) {
  if (_selectedView && _selectedView->GetLocationObject()->ItemId() == itemId) Hide();
}

void ClickSystem::OnItemsRemoved(const Message::LocationItem::Removed& message) {
  // At most one removed item can match, as Hide empties the selection and the later calls then do
  // nothing.
  for (const auto& removed : message.Items) Deselect(removed.LocationItemModel->ItemId());
}

}  // namespace Tidewell
