#pragma once

#include <optional>
#include <string>

#include "base/containers/ordered_map.h"
#include "base/json/json.h"

namespace Tidewell {

// The parameters of a request in the order of their first writing. One can be there and have no text.
using RequestParameters = OrderedMap<std::string, std::optional<std::string>>;

// Text goes as it is; numbers, truth values and documents as compact JSON; an empty optional as no text.
template <class T>
void WriteRequestParameter(RequestParameters& parameters, const std::string& key, const T& value) {
  if constexpr (std::is_constructible_v<std::optional<std::string>, T> && !std::same_as<T, Json>) {
    parameters[key] = value;
  } else if constexpr (OptionalType<T>) {
    value ? WriteRequestParameter(parameters, key, *value) : WriteRequestParameter(parameters, key, std::nullopt);
  } else if constexpr (std::is_enum_v<T>) {
    parameters[key] = EnumName(value);
  } else {
    parameters[key] = Json::From(value).ToText();
  }
}

}  // namespace Tidewell
