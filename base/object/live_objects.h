#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Tidewell {

// How many objects of each class exist now, by class name; classes with none are left out. For leak tests.
std::map<std::string, int64_t> LiveObjects();

}  // namespace Tidewell
