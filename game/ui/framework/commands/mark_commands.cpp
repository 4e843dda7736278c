/*
 * Finds parts of the interface by mark through the current MarkHandler; without one, the check
 * answers false and the visibility command does nothing.
 */
#include "game/ui/framework/commands/mark_commands.h"

#include "engine/scene/scene_object.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/widgets/conditions/visibility_target.h"

namespace Tidewell {

Task<bool> CheckElementShowedCommand::Execute() const {
  const auto marks = MarkHandler::Current();
  return Task<bool>::FromResult(Alive(marks) && marks->TryGetAny(_mark));
}

Task<> SetTargetsVisibilityCommand::Execute() const {
  const auto marks = MarkHandler::Current();
  if (!marks) return {};
  // The single result is wrapped in a list to share the loop; if nothing was found, the Alive test
  // skips it.
  for (const auto& marked : _multipleTargets ? marks->TryGetAll(_marks) : std::vector{marks->TryGetAny(_marks)})
    if (const auto part = Alive(marked) ? marked->Owner()->GetComponent<VisibilityTarget>() : nullptr)
      part->SetVisibility(_visibility);
  return {};
}

}  // namespace Tidewell
