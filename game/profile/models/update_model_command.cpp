/*
 * Hands the held location model to the caller's update, inside a coroutine whose by-value self
 * keeps both alive.
 */
#include "game/profile/models/update_model_command.h"

namespace Tidewell {

Task<> UpdateLocationModelCommand::Execute(this UpdateLocationModelCommand self) {
  self._onUpdate(self._model);
  co_return;
}

}  // namespace Tidewell
