/*
 * Ties what a presenter listens to to the life of its model's element. Two subscriptions to the
 * model last until the model is replaced or the presenter disposed; the rules from
 * ListenWhileShown are added at a show and dropped once the element has gone. Shows and hides are
 * commands started without waiting for them, so the model's events, not the return of a call, tell
 * when the element has come or gone.
 */
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

#include "game/core/session/session.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

void UiElementPresenterCore::OnConstructed() {
  _observerComponents = BaseModel()->ObserverComponents;
  for (const auto& component : _observerComponents) {
    if (const auto clickable = As<IClickable>(component)) HandleComponent(*clickable);
    if (const auto draggable = As<IDraggable>(component)) HandleComponent(*draggable);
  }
  FollowModel();
}

void UiElementPresenterCore::FollowModel() {
  // Both sets go first, so a model that was replaced can no longer reach this presenter.
  _modelEvents.Clear();
  _whileShown.Clear();
  const auto model = BaseModel();
  if (!model || _isDisposed) return;
  _modelEvents += model->ElementShownEvent.Subscribe(this, &UiElementPresenterCore::StartListening);
  _modelEvents += model->ElementHidEvent.Subscribe(this, &UiElementPresenterCore::OnElementHid);
}

void UiElementPresenterCore::StartListening() {
  // One show can come here twice, from ShowTarget and from the model's event; the second finds the
  // set filled and adds nothing.
  if (_whileShown.IsEmpty() && !_isDisposed) ListenWhileShown(_whileShown);
}

// The model may already be shown again, by a later show that did not wait for this hide.
void UiElementPresenterCore::OnElementHid() {
  if (!IsVisible()) _whileShown.Clear();
  UiElementHidedEvent.Invoke();
}

bool UiElementPresenterCore::IsVisible() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui && ui->TryGetElementHandler(BaseModel());
}

void UiElementPresenterCore::ShowTarget(ShowElementCallback callback) {
  if (_isDisposed) return;
  // Before the command, so that a rule can already hide an element that is still loading or
  // waiting its turn.
  StartListening();
  // Read now, as the tap may be over by the time the element appears; each show overwrites the
  // answer of the last.
  if (const auto model = BaseModel()) model->IsOpenedByTap = OpeningByTap::IsAnswering();
  ShowElementCommand(BaseModel(), false, _overrideViewReference, UiElementLayer::Default, std::move(callback))
      .ComingByItself(_comesByItself)
      .Execute()
      .Forget();
}

// A rule heard after a show that never came to anything finds nothing to hide, and need be heard no more.
void UiElementPresenterCore::HideTarget() {
  if (IsVisible()) return HideElementCommand(BaseModel()).Execute().Forget();
  _whileShown.Clear();
}

void UiElementPresenterCore::Dispose() {
  _isDisposed = true;
  // Comes before the clearing, so that a hide reported during this call still reaches the
  // subscribers of UiElementHidedEvent.
  OnDispose();
  _compositeDisposable.Clear();
  _modelEvents.Clear();
  _whileShown.Clear();
  UiElementHidedEvent.Clear();
}

}  // namespace Tidewell
