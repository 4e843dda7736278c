#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "game/services/localization/localization_tag.h"

namespace Tidewell {

// The loaded texts of one language, and the expansion of their tags. Texts with tags are kept apart, so that the
// others cost one look-up.
class TextTable {
public:
  // A key keeps its first text, and stays until it has been removed as often as it was added.
  void Add(const std::string& key, const std::string& text);
  void Remove(const std::string& key, const std::string& text);

  std::string Get(const std::string& key, const LocalizationTags& callSiteTags,
                  const LocalizationTags& globalTags) const;

  // Each character of the texts without tags, once.
  std::u32string UniqueSymbols() const;

private:
  class Expansion;

  struct Entry {
    std::string Text;
    int Count = 0;
  };
  using Entries = std::unordered_map<std::string, Entry>;

  Entries& TableFor(std::string_view text) { return text.contains('{') ? _keysWithTags : _localization; }
  const std::string* FindText(const std::string& key) const;

  Entries _localization;
  Entries _keysWithTags;
};

}  // namespace Tidewell
