#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {

class IPlayer;

namespace PlayerExtensions {

// A player whose farm has been played: level above 0.
bool IsMigrated(const IPlayer& player);

// Drops the record of an account that another record of the list redirects to: the old id, showing that account's
// data, stays. A list with no redirect comes back as it was.
std::vector<Ref<IPlayer>> FilterRedirects(std::vector<Ref<IPlayer>> players);

}  // namespace PlayerExtensions

namespace ClanRoleExtensions {

// The text key of a rank; empty for a value that is none.
std::string GetLocalizationKey(ClanRole role);

}  // namespace ClanRoleExtensions

}  // namespace Tidewell
