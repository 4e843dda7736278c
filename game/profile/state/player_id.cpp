/*
 * Compares ids with the state's current and earlier ones, read anew at each call.
 */
#include "game/profile/state/player_id.h"

#include "game/profile/state/state_model.h"

namespace Tidewell {

std::string PlayerId::CurrentId() const { return _stateModel->CurrentId(); }
std::string PlayerId::OldId() const { return _stateModel->RedirectedFrom(); }

// Without the check for empty, an empty id would match an empty old id.
bool PlayerId::Equals(std::string_view id) const { return !id.empty() && (id == CurrentId() || id == OldId()); }

}  // namespace Tidewell
