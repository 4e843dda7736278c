/*
 * Keeps one binding per target, made by Hold and ended by LetGo or Release.
 */
#include "game/ui/targets/base_ui_handler.h"

#include <utility>

namespace Tidewell {

void UiHandlerCore::Release() {
  // The map is emptied first, so code that runs on cancellation cannot disturb this loop.
  for (const auto& [target, binding] : std::exchange(_bindings, {})) binding.Cancellation.Cancel();
  OnRelease();
}

void UiHandlerCore::WhileHeld(const Ref<Object>& target, Subscription subscription) {
  // Throws for a target that is not held, so Hold must have come first.
  _bindings.at(target).Held += std::move(subscription);
}

CancellationToken UiHandlerCore::TokenOf(const Ref<Object>& target) const {
  return _bindings.at(target).Cancellation.Token();
}

void UiHandlerCore::Hold(const Ref<Object>& target) { _bindings.try_emplace(target); }

void UiHandlerCore::LetGo(const Ref<Object>& target) {
  if (const auto binding = _bindings.extract(target)) binding.mapped().Cancellation.Cancel();
}

REGISTER_STORED(UiHandlerCore);

}  // namespace Tidewell
