#pragma once

#include <string>

namespace Tidewell {

// Small secrets by key, such as a login's token: on the desktop a file of its own in the data folder that only the
// user may read, never the preferences. Nothing of it reaches a log.
struct SecureStore {
  // The empty text when the key holds nothing.
  static std::string Get(const std::string& key);
  // An empty value deletes the key. Written at once.
  static void Set(const std::string& key, const std::string& value);
  static void DeleteAll();
};

}  // namespace Tidewell
