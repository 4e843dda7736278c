/*
 * Reads the server's list of catalogue versions and answers which version a catalogue uses.
 * FromJson fills the public fields but not the index, so Initialize has to run before the look-ups
 * can see the list. The look-up tries the override in the preferences first, then the list, and
 * GetCatalogName adds the build's own version as the last resort.
 */
#include "game/core/version/versioning_data.h"

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/core/version/version_utility.h"

namespace Tidewell {

Ref<VersioningData> VersioningData::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("The versioning data is no JSON object");
  const auto data = New<VersioningData>();
  data->platform = json.Get<std::string>("platform");
  data->minVersion = json.Get<int>("minVersion");
  data->maxVersion = json.Get<int>("maxVersion");
  data->minVersionFormat = json.Get<std::string>("minVersionFormat");
  data->maxVersionFormat = json.Get<std::string>("maxVersionFormat");
  for (const Json& item : json.Get<std::vector<Json>>("catalogs"))
    data->catalogs.push_back({item.Get<std::string>("uid"), item.Get<std::string>("version")});
  data->versionsId = json.Get<std::string>("versionsId");
  return data;
}

std::string VersioningData::GetCatalogKey(const std::string& catalogId) { return "VersioningData" + catalogId; }

void VersioningData::Initialize() {
  // Emptied first, so that a second call indexes afresh instead of finding each uid taken. The
  // index holds copies: after a change to catalogs, call this again.
  _catalogsDictionary.clear();
  for (const CatalogItem& item : catalogs)
    if (!_catalogsDictionary.emplace(item.uid, item).second) throw Error("The catalogue is listed twice: " + item.uid);
}

std::optional<std::string> VersioningData::TryFindCatalogVersion(const std::string& catalogId) const {
  if (const std::string key = GetCatalogKey(catalogId); Preferences::HasKey(key)) return Preferences::GetString(key);
  const auto found = _catalogsDictionary.find(catalogId);
  // A blank version counts as none, which lets GetCatalogName fall back.
  if (found == _catalogsDictionary.end() || IsBlank(found->second.version)) return std::nullopt;

  // It becomes part of a path.
  if (!IsSafeFileName(found->second.version)) return std::nullopt;
  return found->second.version;
}

std::string VersioningData::GetCatalogName(const std::string& catalogId) const {
  // The argument of value_or is evaluated even when a version is found, so the build's version is
  // needed on each call.
  return catalogId + "_" + TryFindCatalogVersion(catalogId).value_or(VersionUtility::CoreVersion());
}

}  // namespace Tidewell
