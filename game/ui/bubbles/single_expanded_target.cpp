/*
 * Lets one bubble at a time be expanded and keeps the others hidden meanwhile. Targets raise
 * events, and the handler records the expanded one, switches the others and moves the veil. A tap
 * on the veil changes nothing directly: it asks the target to collapse, and the target's event
 * leads back to OnElementCollapsed. The veil loads in the background, so a bubble may expand
 * before there is one.
 */
#include "game/ui/bubbles/single_expanded_target.h"

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/input/veil.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(SingleExpandedTarget);
REGISTER_STORED(SingleExpandedHandler);

void SingleExpandedTarget::Show() const { Owner()->SetActive(true); }

void SingleExpandedTarget::Hide() const { Owner()->SetActive(false); }

void SingleExpandedHandler::AddTarget(const Ref<SingleExpandedTarget>& target) {
  BaseUiHandler::AddTarget(target);
  WhileHeld(target, target->Expanded.Subscribe(this, [this, target] { OnElementExpanded(target); }));
  WhileHeld(target, target->Collapsed.Subscribe(this, &SingleExpandedHandler::OnElementCollapsed));
}

void SingleExpandedHandler::RemoveTarget(const Ref<SingleExpandedTarget>& target) {
  BaseUiHandler::RemoveTarget(target);
  // A bubble that goes away while expanded would otherwise leave the others hidden and the veil in
  // place.
  if (target == _currentExpandedTarget) OnElementCollapsed();
}

void SingleExpandedHandler::OnInitialize() {
  _subscriptions += Message::Ui::Element::Shown::Subscribe(this, [this](const Message::Ui::Element::Shown& shown) {
    // Only the veil goes while a dialog is open. The expanded target stays recorded, which lets
    // the veil return afterwards.
    if (Is<DialogPopupModel>(shown.ElementModel)) ShowVeil(false);
  });
  // Back only over an expanded bubble: with none, the veil would swallow every tap meant for the map.
  _subscriptions += Message::Ui::Element::Hid::Subscribe(this, [this](const Message::Ui::Element::Hid& hid) {
    if (Is<DialogPopupModel>(hid.ElementModel)) ShowVeil(_currentExpandedTarget != nullptr);
  });
  CreateVeil().Forget();
}

void SingleExpandedHandler::OnRelease() {
  _subscriptions.Clear();
  // The member is emptied before the object is destroyed, so a later ShowVeil finds no veil and
  // returns.
  if (const auto veil = std::exchange(_veil, nullptr)) veil->Owner()->Destroy();
}

Task<> SingleExpandedHandler::CreateVeil() {
  const auto layer = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Bubble)->Owner();
  const auto object = co_await InstantiateAssetCommand(_veilReference, layer).Execute().WithToken(Lifetime());
  object->SetAsFirstSibling();
  _veil = object->GetComponent<Veil>();
  _veil->SetTransparency(0);
  _subscriptions += _veil->ClickEvent.Subscribe(this, &SingleExpandedHandler::OnVeilClicked);
  // A bubble that expanded during the load found no veil to show, so the current state is applied
  // now.
  ShowVeil(_currentExpandedTarget != nullptr);
}

void SingleExpandedHandler::OnElementExpanded(const Ref<SingleExpandedTarget>& target) {
  _currentExpandedTarget = target;
  // Loops over a copy, since switching objects on and off may add or remove targets. If B expands
  // while A still is, B is shown again and A hidden.
  for (const auto& other : auto(Targets())) other == target ? other->Show() : other->Hide();
  ShowVeil(true);
}

void SingleExpandedHandler::OnElementCollapsed() {
  // Cleared before the loop, so that a target removed during it is not taken for the expanded one
  // and does not start a second collapse.
  _currentExpandedTarget = nullptr;
  ShowVeil(false);
  for (const auto& target : auto(Targets())) target->Show();
}

void SingleExpandedHandler::OnVeilClicked() const {
  // The local reference holds the target while its own event clears the member.
  if (const auto target = _currentExpandedTarget) target->Collapse();
}

// Behind every bubble, those shown after the veil was made too.
void SingleExpandedHandler::ShowVeil(bool isShown) const {
  if (!Alive(_veil)) return;
  if (isShown) _veil->Owner()->SetAsFirstSibling();
  _veil->Owner()->SetActive(isShown);
}

}  // namespace Tidewell
