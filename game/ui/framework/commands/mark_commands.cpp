#include "game/ui/framework/commands/mark_commands.h"

#include "engine/scene/scene_object.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/conditional/visibility_target.h"

namespace Tidewell {

Task<bool> CheckElementShowedCommand::Execute() const {
  const auto marks = MarkHandler::Current();
  return Task<bool>::FromResult(Alive(marks) && marks->TryGetAny(_mark));
}

Task<> SetTargetsVisibilityCommand::Execute() const {
  const auto marks = MarkHandler::Current();
  if (!marks) return {};
  for (const auto& target : _multipleTargets ? marks->TryGetAll(_marks) : std::vector{marks->TryGetAny(_marks)}) {
    const auto part = Alive(target) ? target->Owner()->GetComponent<VisibilityTarget>() : nullptr;
    if (part) part->SetVisibility(_visibility);
  }
  return {};
}

}  // namespace Tidewell
