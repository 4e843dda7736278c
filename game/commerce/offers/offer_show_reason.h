#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Why an offer's popup is shown.
enum class OfferShowReason { Start, Icon, Reminder, LastChance };
ENUM_NAMES(OfferShowReason, Start, Icon, Reminder, LastChance);

}  // namespace Tidewell
