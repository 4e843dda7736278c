/*
 * Answers gameplay code's questions about cheats through the session's cheat service, and falls
 * back to "off" when there is none.
 */
#include "game/services/cheats/i_cheat_service.h"

#include "game/core/session/session.h"

namespace Tidewell {

Ref<ICheatService> CheatUtility::Service() { return Session::Service::TryGet<ICheatService>(); }

bool CheatUtility::IsCheatEnabled() {
  const auto service = Service();
  return service && service->IsCheatEnabled();
}

bool CheatUtility::IsCheatEnabled(CheatParameters parameter) { return GetCheat(parameter).Enabled; }

CheatValue CheatUtility::GetCheat(CheatParameters parameter) {
  const auto service = Service();
  return service ? service->GetCheat(parameter) : CheatValue{};
}

// The value must be stored as a float: an int or a double does not match the type and gives 1,
// like a switch that is off.
float CheatUtility::GetTimeScale() { return GetCheat(CheatParameters::Speedup).TryGet<float>().value_or(1); }

}  // namespace Tidewell
