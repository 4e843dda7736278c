#pragma once

#include <string>

#include "game/network/requests/request_parameters.h"

namespace Tidewell::RequestCompression {

enum class Compression { None, Gzip };

// A space becomes "+".
std::string FormEscaped(std::string_view text);

// The parameters as an HTML form.
std::string DictionaryToByteArray(const RequestParameters& parameters);

}  // namespace Tidewell::RequestCompression
