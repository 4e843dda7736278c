/*
 * Writes the state out as text and offers shortcuts to the session's service and the root model's
 * level count.
 */
#include "game/profile/service/i_profile_service.h"

#include "game/core/session/session.h"
#include "game/profile/pipes/json_number_converter.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

std::string IProfileService::CloneState(Formatting formatting) const {
  // Only the clone passes through the converter; GetPlainState keeps the texts as they are stored.
  const Json state = JsonNumberConverter::Convert(Pipe()->JToken());
  return formatting == Formatting::Indented ? state.ToIndentedText() : state.ToText();
}

std::string IProfileService::GetPlainState() const { return Pipe()->JToken().ToText(); }

int IProfileService::GetRawLevelCount() const { return GetModel<IStateModel>()->GetRawLevelCount(); }

Ref<IProfileService> ProfileServiceUtility::Service() { return Session::Service::Get<IProfileService>(); }

}  // namespace Tidewell
