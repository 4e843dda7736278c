/*
 * Holds end actions by a growing id and takes each out of the map before running it, so none runs
 * twice.
 */
#include "game/ui/tweens/tweens_disposer.h"

#include <utility>

#include "base/diagnostics/console.h"

namespace Tidewell {

int TweensDisposer::AddTweenDisposer(DisposeAction action) {
  _disposeActions.emplace(++_id, std::move(action));
  return _id;
}

void TweensDisposer::DisposeTween(int id, bool kill) {
  // An id that has already ended finds nothing and is ignored.
  if (const auto entry = _disposeActions.extract(id)) entry.mapped()(kill);
}

void TweensDisposer::KillAll() {
  // The map is emptied first, so actions may add or dispose entries during the loop.
  for (const auto& [id, action] : std::exchange(_disposeActions, {})) RunReporting([&] { action(true); });
}

}  // namespace Tidewell
