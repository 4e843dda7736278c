#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// A member's rank in a clan.
enum class ClanRole : uint8_t { Member, Elder, Admin };
ENUM_NAMES(ClanRole, Member, Elder, Admin);

}  // namespace Tidewell
