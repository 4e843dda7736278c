#include "game/ui/framework/commands/mark_commands.h"

#include "engine/scene/scene_object.h"
#include "game/ui/targets/mark_handler.h"

namespace Tidewell {

Task<bool> CheckElementShowedCommand::Execute() const {
  const auto marks = MarkHandler::Current();
  return Task<bool>::FromResult(Alive(marks) && marks->TryGetAny(_mark));
}

}  // namespace Tidewell
