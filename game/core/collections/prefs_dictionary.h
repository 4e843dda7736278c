#pragma once

#include <optional>
#include <string>

namespace Tidewell {

// Texts that live in the preferences under "keyBase.key". Every change is saved at once.
class PrefsDictionary {
public:
  explicit PrefsDictionary(std::string keyBase) : _keyBase(std::move(keyBase)) {}

  void Add(const std::string& key, const std::string& value) const;
  void Remove(const std::string& key) const;
  bool ContainsKey(const std::string& key) const;
  std::optional<std::string> TryGetValue(const std::string& key) const;

private:
  std::string FullKey(const std::string& key) const { return _keyBase + "." + key; }

  std::string _keyBase;
};

}  // namespace Tidewell
