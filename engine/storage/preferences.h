#pragma once

#include <string>

namespace Tidewell {

// Small settings kept in the data folder. Changes are saved at the end of their frame, or at once by Save. A value of
// another kind than the one asked for counts as missing.
struct Preferences {
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = {});
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);

  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  static void Save();
};

}  // namespace Tidewell
