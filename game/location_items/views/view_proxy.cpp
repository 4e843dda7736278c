/*
 * Exchanges the view behind the proxy and carries its alpha and initialization over to the next
 * one.
 */
#include "game/location_items/views/view_proxy.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

void ViewProxy::UpdateView(Ref<IView> view) {
  if (view == _view) return;
  if (const auto old = std::exchange(_view, view)) {
    view->SetVisibleAlpha(old->VisibleAlpha());
    old->GameObject()->Destroy();
  }
  // A view set before the first Initialize waits for it; a later one is initialized at once.
  if (_initialized) Initialize();
}

void ViewProxy::Initialize() {
  if (const auto view = As<IInitializable>(_view)) view->Initialize();
  _initialized = true;
}

void ViewProxy::Release() {
  if (const auto view = As<IInitializable>(std::exchange(_view, nullptr))) view->Release();
}

}  // namespace Tidewell
