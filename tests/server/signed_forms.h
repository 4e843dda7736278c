#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/time/date_time.h"

namespace Tidewell {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A form value escaped as the game escapes it.
std::string FormEscaped(const std::string& text);

// "name=value&..." with the values escaped.
std::string FormOf(const FormFields& fields);

// The short signature of a request of `kind` ('3' for the chat, '4' for the clans and the regatta) at `now`.
std::string ShortSignature(char kind, DateTime now);

// The start of a clan, chat or regatta request as the game writes it: the player and the short signature stand before
// the values, and so cover none of them.
std::string ShortSignedForm(const std::string& player, DateTime now, char kind = '4');

// Such a request with its values.
std::string ShortSignedForm(const std::string& player, DateTime now, const FormFields& fields);

}  // namespace Tidewell
