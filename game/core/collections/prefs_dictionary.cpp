/*
 * Maps each call onto the global Preferences through FullKey. The object itself holds only the
 * prefix, so the methods can be const, and two dictionaries with the same prefix share their
 * entries.
 */
#include "game/core/collections/prefs_dictionary.h"

#include "engine/storage/preferences.h"

namespace Tidewell {

void PrefsDictionary::Add(const std::string& key, const std::string& value) const {
  Preferences::SetString(FullKey(key), value);
  Preferences::Save();
}

void PrefsDictionary::Remove(const std::string& key) const {
  Preferences::DeleteKey(FullKey(key));
  Preferences::Save();
}

bool PrefsDictionary::ContainsKey(const std::string& key) const { return Preferences::HasKey(FullKey(key)); }

std::optional<std::string> PrefsDictionary::TryGetValue(const std::string& key) const {
  // Checking first keeps an absent key distinct from a stored text.
  return ContainsKey(key) ? std::optional(Preferences::GetString(FullKey(key))) : std::nullopt;
}

}  // namespace Tidewell
