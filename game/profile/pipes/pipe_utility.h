#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tidewell {

namespace PipeUtility {

// The member names of a path, without blanks and empty steps. A blank path has none: it is the root.
const std::vector<std::string>& Split(const std::string& path);

// The text before and after the last dot. A path without a dot is all key.
std::string ParentOf(const std::string& path);
std::string LastKeyOf(const std::string& path);
// Both of them at once.
struct PathEnd {
  std::string Parent;
  std::string Key;
};
PathEnd SplitLast(const std::string& path);
// The path of `key` under `parent`; under a blank parent, the key alone.
std::string Join(const std::string& parent, std::string_view key);

}  // namespace PipeUtility

}  // namespace Tidewell
