#pragma once

#include <string>

namespace Tidewell {

// A stored field that holds the key of a localised text. It is a plain string, but the content check knows that
// there must be a text for it.
class TextKey : public std::string {
public:
  using std::string::string;
  TextKey(std::string key) : std::string(std::move(key)) {}
};

}  // namespace Tidewell
