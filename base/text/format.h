#pragma once

#include <fmt/core.h>

#include <string>

namespace Tidewell {

// `Format("Not found service: {0}", name)`, checked when it is compiled.
template <class... Args>
[[nodiscard]] std::string Format(fmt::format_string<Args...> pattern, Args&&... args) {
  return fmt::vformat(pattern, fmt::make_format_args(args...));
}

}  // namespace Tidewell
