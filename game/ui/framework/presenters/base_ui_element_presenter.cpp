#include "game/ui/framework/presenters/base_ui_element_presenter.h"

#include "game/core/messages/ui_messages.h"
#include "game/core/session/session.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

void UiElementPresenterCore::OnConstructed() {
  _observerComponents = BaseModel()->ObserverComponents;
  for (const auto& component : _observerComponents) {
    if (const auto clickable = As<IClickable>(component)) HandleComponent(*clickable);
    if (const auto draggable = As<IDraggable>(component)) HandleComponent(*draggable);
  }
  _compositeDisposable += Message::Ui::Element::Hid::Subscribe(this, [this](const Message::Ui::Element::Hid& hid) {
    if (hid.ElementModel == BaseModel()) UiElementHidedEvent.Invoke();
  });
}

bool UiElementPresenterCore::IsVisible() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui && ui->TryGetElementHandler(BaseModel());
}

void UiElementPresenterCore::ShowTarget(ShowElementCallback callback) {
  if (_isDisposed) return;
  ShowElementCommand(BaseModel(), false, _overrideViewReference, UiElementLayer::Default, std::move(callback))
      .Execute()
      .Forget();
}

// Every tap on the map tells every bubble to hide, so one that is not shown starts no task.
void UiElementPresenterCore::HideTarget() {
  if (IsVisible()) HideElementCommand(BaseModel()).Execute().Forget();
}

void UiElementPresenterCore::Dispose() {
  _isDisposed = true;
  OnDispose();
  _compositeDisposable.Clear();
  UiElementHidedEvent.Clear();
}

}  // namespace Tidewell
