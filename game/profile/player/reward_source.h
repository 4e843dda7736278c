#pragma once

#include <string>

namespace Tidewell {

// Why recorded rewards are owed, as the list of what is still the player's names it: a text, with at most one name
// in braces and its value ("Gifts of level {level}").
struct RewardSource {
  std::string TextKey;
  std::string TagName;
  std::string TagValue;

  bool operator==(const RewardSource&) const = default;
};

}  // namespace Tidewell
