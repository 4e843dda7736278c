#pragma once

#include <string>
#include <vector>

namespace Tidewell {

namespace PipeUtility {

// The member names of a path, without blanks and empty steps. A blank path has none: it is the root.
const std::vector<std::string>& Split(const std::string& path);

// The text before and after the last dot. A path without a dot is all key.
std::string ParentOf(const std::string& path);
std::string LastKeyOf(const std::string& path);

}  // namespace PipeUtility

}  // namespace Tidewell
