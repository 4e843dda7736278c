/*
 * Collects wordings from many files into packs, then turns the packs into JSON assets. Add sorts a
 * file's texts into a pack by address; Assets builds from what has been added so far, so it
 * belongs after the last Add. A pack with a simple type becomes one asset that holds its texts for
 * each language, while any other becomes a pack config that refers to separate text configs.
 */
#include "tools/pack_builder/texts/text_packs.h"

#include <set>

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {

namespace {

constexpr char DefaultPack[] = "Localization/Default";
constexpr char InterfaceFont[] = "Fonts/Interface";
constexpr std::string_view PackLanguages[] = {"EN", "DE", "FR", "ES", "PT", "KO", "JA", "RU", "ZH", "IT"};

// Texts exist in English and German only; every other language gets the English ones.
std::string_view WrittenLanguageFor(std::string_view language) { return language == "DE" ? "DE" : "EN"; }

// The names in braces, without the form that a language may give one ("{resource:lower}" is "{resource}").
std::set<std::string_view> TagsIn(std::string_view text) {
  std::set<std::string_view> tags;
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    // Leaves out the closing brace, so "{resource}" and "{resource:lower}" both end up as
    // "{resource". A brace that is never closed makes a tag of the rest of the text.
    const std::string_view tag = text.substr(open, text.find('}', open) - open);
    tags.insert(tag.substr(0, tag.find(':')));
  }
  return tags;
}

}  // namespace

void TextPacks::Add(const std::string& path, const Json& file) {
  Pack& pack = _packs[file.Get<std::string>("$pack", DefaultPack)];
  // A file without "$type" keeps the type that an earlier file gave the pack.
  pack.SimpleType = file.Get("$type", pack.SimpleType);
  // Without this, a type alone would turn the default pack into a simple one.
  if (file.Contains("$type") && !file.Contains("$pack")) throw FormatError("A simple pack needs a $pack.");

  for (const auto& [key, wordings] : file.Members()) {
    if (key == "$pack" || key == "$type" || key == "$shared") continue;
    if (!wordings.IsArray() || wordings.Size() != 2) throw FormatError(key + " needs an English and a German text.");

    const Text text{wordings.Items().at(0).String(), wordings.Items().at(1).String(), path};
    if (TagsIn(text.English) != TagsIn(text.German))
      Console::Error(Format("{}: the two texts of {} have different tags.", path, key));
    AddText(pack, key, text);
    // If the file already writes to the default pack, the second call finds the same text and
    // reports nothing.
    if (file.Get("$shared", false)) AddText(_packs[DefaultPack], key, text);
  }
}

std::map<std::string, Json> TextPacks::Assets() const {
  std::map<std::string, Json> assets;
  for (const auto& [address, pack] : _packs) {
    if (pack.SimpleType.empty())
      AddServicePack(address, pack, assets);
    else
      assets[address] = SimplePackAsset(pack);
  }
  return assets;
}

void TextPacks::AddText(Pack& pack, const std::string& key, const Text& text) {
  // The first text of a key stays, whatever comes later. A new key is compared with its own copy,
  // which always matches.
  const Text& first = pack.Texts.try_emplace(key, text).first->second;
  if (first.English != text.English || first.German != text.German)
    Console::Error(Format("{}: {} already has another text in {}.", text.Path, key, first.Path));
}

Json TextPacks::TextList(const Pack& pack, std::string_view language) {
  const bool isGerman = WrittenLanguageFor(language) == "DE";
  Json list = Json::Array();
  for (const auto& [key, text] : pack.Texts)
    list.Add(Json::Object({{"_localizationKeyId", key}, {"_value", isGerman ? text.German : text.English}}));
  return list;
}

Json TextPacks::SimplePackAsset(const Pack& pack) {
  Json items = Json::Array();
  for (const std::string_view language : PackLanguages)
    items.Add(Json::Object({{"_language", language}, {"_localizationData", TextList(pack, language)}}));
  return Json::Object({{"$type", pack.SimpleType}, {"_languages", std::move(items)}});
}

void TextPacks::AddServicePack(const std::string& address, const Pack& pack, std::map<std::string, Json>& assets) {
  Json entries = Json::Array();
  for (const std::string_view language : PackLanguages) {
    const std::string config = Format("{}_{}", address, WrittenLanguageFor(language));
    // Languages with the same wording share a config: nine of the ten refer to
    // "Localization/Default_EN", which is built once, for the first of them.
    if (!assets.contains(config))
      assets[config] =
          Json::Object({{"$type", "LocalizationConfig"}, {"_serializableLocalizationData", TextList(pack, language)}});
    entries.Add(Json::Object({{"_language", language}, {"_references", Json::Array({config})}}));
  }
  assets[address] = Json::Object(
      {{"$type", "LocalizationPackConfig"}, {"_localizations", std::move(entries)}, {"_font", InterfaceFont}});
}

}  // namespace Tidewell
