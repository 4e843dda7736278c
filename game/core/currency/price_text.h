#pragma once

#include <string_view>

namespace Tidewell::Global::Currency {

// The amount of a store's price text, whatever its dividers; 0 and a logged error when it holds no number.
float Parse(std::string_view source);

}  // namespace Tidewell::Global::Currency
