/*
 * Tells which popups a closed one holds back, and runs the wait that sets how long.
 */
#include "game/ui/framework/queue/delayed_visibility_handler.h"

#include "engine/loop/waits.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"

namespace Tidewell {

std::optional<bool> DelayedVisibilityHandler::TryGetVisibility(const Ref<IUiElementBehaviour>& behaviour) const {
  // Once disposed it gives no answer, which leaves the decision to whoever asked; a false would be
  // an answer.
  if (IsDisposed()) return std::nullopt;
  const auto popup = As<BasePopupBehaviour>(behaviour);
  return popup && popup->CanBeDelayed();
}

DelayedVisibilityHandler::DelayedVisibilityHandler(TimeSpan delay)
    : _wait([delay](CancellationToken token) { return Delay(delay, token); }) {}

// Dispose cancels this token, which cuts a running wait short.
Task<> DelayedVisibilityHandler::StartDelay() { return _wait ? _wait(_timeout.Token()) : Task<>(); }

}  // namespace Tidewell
