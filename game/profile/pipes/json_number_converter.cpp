/*
 * Walks the JSON recursively and builds the result anew, leaving the input unchanged: {"a": ["12",
 * "x"]} becomes {"a": [12, "x"]}. Object keys stay text, and so does text that ParseInteger
 * refuses.
 */
#include "game/profile/pipes/json_number_converter.h"

#include "base/text/text.h"

namespace Tidewell {

Json JsonNumberConverter::Convert(const Json& token) {
  if (token.IsString()) {
    const auto number = ParseInteger(token.String());
    return number ? Json(*number) : token;
  }
  if (token.IsArray()) {
    Json array = Json::Array();
    for (const Json& item : token.Items()) array.Add(Convert(item));
    return array;
  }
  if (token.IsObject()) {
    Json object = Json::Object();
    for (const auto& [key, member] : token.Members()) object.Set(key, Convert(member));
    return object;
  }
  return token;
}

}  // namespace Tidewell
