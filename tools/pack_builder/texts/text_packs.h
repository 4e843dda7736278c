#pragma once

#include <map>
#include <string>

#include "base/json/json.h"

namespace Tidewell {

// Gathers the features' text files (docs/texts_and_sounds.md) into the packs and configs that the game loads.
class TextPacks {
public:
  // A key that two files word differently, and a translation with other tags than its original, are reported as errors
  // without stopping the build.
  void Add(const std::string& path, const Json& file);

  // The assets by their addresses.
  std::map<std::string, Json> Assets() const;

private:
  struct Text {
    std::string English;
    std::string German;
    std::string Path;
  };

  struct Pack {
    std::string SimpleType;  // Empty for a pack of the localisation service.
    std::map<std::string, Text> Texts;
  };

  static void AddText(Pack& pack, const std::string& key, const Text& text);
  static Json TextList(const Pack& pack, std::string_view language);
  static Json SimplePackAsset(const Pack& pack);
  static void AddServicePack(const std::string& address, const Pack& pack, std::map<std::string, Json>& assets);

  std::map<std::string, Pack> _packs;
};

}  // namespace Tidewell
