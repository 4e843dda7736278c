#pragma once

namespace Tidewell {

// A member's rank in a clan, as the clan and chat servers know it.
enum class ClanRank { Member, Elder, Admin };

}  // namespace Tidewell
