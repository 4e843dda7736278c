/*
 * Turns a catalogue's JSON into bundle and asset locations, and indexes them for lookup. Parse
 * reads the bundles first, because assets name theirs by position in that list. A LocationMap
 * keeps the catalogue and points into its assets, but has its own list of bundles, so AddBundle
 * and RemoveBundle leave the catalogue as it was.
 */
#include "engine/content/content_catalog.h"

#include <algorithm>

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

Ref<BundleLocation> ReadBundleLocation(const Json& json) {
  const auto bundle = New<BundleLocation>();
  bundle->Key = json["key"].String();
  bundle->InternalId = json["file"].String();
  bundle->Data = json["options"];
  // ContentPackage::TransformInternalId joins this path to a folder, so one that could lead out of
  // it stops the parse.
  if (!IsSafeRelativePath(bundle->InternalId)) throw FormatError("The catalogue names a bundle by an unsafe path");
  return bundle;
}

}  // namespace

bool IsGuid(std::string_view text) {
  // Braces are taken off only around the hyphenated form; 32 bare digits in braces make 34
  // characters and are refused.
  if (text.size() == 38 && text.starts_with('{') && text.ends_with('}')) text = text.substr(1, 36);
  const bool hasHyphens = text.size() == 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-';
  const auto isDigit = [](unsigned char character) { return std::isxdigit(character) != 0; };
  // One count serves both forms: 32 characters must all be digits, and in 36 the four hyphens
  // leave room for exactly 32.
  return (hasHyphens || text.size() == 32) && std::ranges::count_if(text, isDigit) == 32;
}

Ref<ContentCatalogData> ContentCatalogData::Parse(std::string_view text) {
  const Json json = Json::Parse(text);
  const auto catalog = New<ContentCatalogData>();
  for (const Json& bundle : json["bundles"].Items()) catalog->Bundles.push_back(ReadBundleLocation(bundle));
  for (const auto& [address, entry] : json["assets"].Members()) {
    AssetLocation asset{address, entry["id"].String(), {}};
    for (const Json& index : entry["bundles"].Items()) {
      // Positions count from 0, so with two bundles the position 2 already fails the whole
      // catalogue.
      if (index.As<size_t>() >= catalog->Bundles.size())
        throw FormatError("The catalogue lacks a bundle of " + address);
      asset.Dependencies.push_back(catalog->Bundles.at(index.As<size_t>()));
    }
    catalog->Assets.push_back(std::move(asset));
  }
  return catalog;
}

LocationMap::LocationMap(std::string locatorId, const Ref<ContentCatalogData>& catalog)
    : _locatorId(std::move(locatorId)), _catalog(catalog) {
  // Without a catalogue the map starts empty and knows only the bundles that AddBundle brings.
  if (!catalog) return;
  _bundles = catalog->Bundles;
  _assets.reserve(2 * catalog->Assets.size());
  // The keys are views of the catalogue's texts and the values point to its elements, so Assets
  // must not grow or change once a map is built on it. Where two assets share a key, the later one
  // wins.
  for (const AssetLocation& asset : catalog->Assets) _assets[asset.Address] = _assets[asset.Guid] = &asset;
}

std::vector<std::string_view> LocationMap::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(_bundles.size() + (_catalog ? 2 * _catalog->Assets.size() : 0));
  for (const auto& bundle : _bundles) keys.push_back(bundle->Key);
  if (_catalog)
    for (const AssetLocation& asset : _catalog->Assets) keys.insert(keys.end(), {asset.Address, asset.Guid});
  return keys;
}

const AssetLocation* LocationMap::FindAsset(const std::string& key) const {
  const auto found = _assets.find(std::string_view(key));
  return found == _assets.end() ? nullptr : found->second;
}

Ref<BundleLocation> LocationMap::FindBundle(const std::string& key) const {
  const auto found = std::ranges::find_if(_bundles, [&](const auto& bundle) { return bundle->Key == key; });
  return found == _bundles.end() ? nullptr : *found;
}

void LocationMap::AddBundle(const Ref<BundleLocation>& bundle) {
  // A key stands for one bundle at most, so the new one replaces its namesake and goes to the end
  // of the list.
  RemoveBundle(bundle->Key);
  _bundles.push_back(bundle);
}

void LocationMap::RemoveBundle(const std::string& key) {
  std::erase_if(_bundles, [&](const auto& bundle) { return bundle->Key == key; });
}

}  // namespace Tidewell
