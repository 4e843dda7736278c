/*
 * Decides which bundle and catalogue each content file goes into, and which bundles each asset
 * needs. The constructor first places all files and collects the texts in their JSON, then adds
 * entries for addresses without a file, then the mappings, and finally spreads bundles along
 * references. The order matters, since each stage reads the assets that the earlier ones added.
 */
#include "tools/pack_builder/pack_plan.h"

#include "base/bytes/files.h"
#include "base/stored/asset_reference.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"

namespace Tidewell {
namespace {

constexpr std::string_view CatalogFolderPrefix = "catalog.";
constexpr std::string_view UpdateBundleSuffix = "-update";

// Gathers string values at any depth, but not member names. Any of them may be an address;
// FollowReferences passes over those that match no asset.
void CollectTexts(const Json& json, std::set<std::string>& texts) {
  if (json.IsString()) texts.insert(json.String());
  if (json.IsArray())
    for (const Json& item : json.Items()) CollectTexts(item, texts);
  if (json.IsObject())
    for (const JsonMember& member : json.Members()) CollectTexts(member.Value, texts);
}

// Looks at the first bundle alone and needs a set that is not empty; Add checks the size before it
// asks.
bool IsUpdate(const std::set<std::string>& bundles) { return bundles.begin()->ends_with(UpdateBundleSuffix); }

}  // namespace

Json ParseContentFile(const std::string& path, const std::string& bytes) try {
  return Json::Parse(bytes, Json::Syntax::WithComments);
} catch (const std::exception& error) {
  throw ContentError(Format("{}: {}", path, error.what()));
}

PackPlan::PackPlan(const ContentFiles& files, std::set<std::string> earlyAssets)
    : _earlyAssets(std::move(earlyAssets)) {
  for (const auto& [path, bytes] : files) {
    PlannedAsset& asset = Add({path, bytes}, PlaceOf(path));
    if (path.ends_with(".json")) CollectTexts(ParseContentFile(path, bytes), asset.Mentions);
  }
  AddSchemeAssets();
  AddMappings();
  FollowReferences();
}

// The main and shared catalogues are listed even when no bundle belongs to them, so both are
// always written.
std::set<std::string> PackPlan::Catalogs() const {
  std::set<std::string> catalogs{MainCatalog, SharedCatalog};
  for (const auto& [key, bundle] : _bundles) catalogs.insert(bundle.Catalog);
  return catalogs;
}

// The early list wins over any folder. Otherwise "catalog.farm/maps/a.json" goes to
// "location-farm" and "catalog.farm/update/a.json" to "location-farm-update", both in the
// catalogue "farm"; "ui/a.json" goes to the shared bundle "ui", and a file at the top to "loose".
PackPlan::Place PackPlan::PlaceOf(const std::string& path) const {
  if (_earlyAssets.contains(AddressOfPath(path))) return {MainCatalog, "early"};
  const std::vector<std::string> steps = Split(path, "/");
  for (size_t index = 0; index + 1 < steps.size(); ++index) {
    if (!steps.at(index).starts_with(CatalogFolderPrefix)) continue;
    const std::string uid = steps.at(index).substr(CatalogFolderPrefix.size());
    return {uid, Format("location-{}{}", uid, steps.at(index + 1) == "update" ? UpdateBundleSuffix : "")};
  }
  return {SharedCatalog, steps.size() > 1 ? steps.at(0) : "loose"};
}

PackPlan::PlannedAsset& PackPlan::Add(AssetFile file, const Place& place) {
  if (!IsSafeRelativePath(file.Path)) throw ContentError(file.Path + ": a name with \"..\" or \"\\\" cannot be packed");
  const auto [entry, isNew] = _assets.try_emplace(AddressOfPath(file.Path), place.Catalog, file.Path);
  PlannedAsset& asset = entry->second;
  // Two files may share an address only as a pair within one catalogue, one in the plain bundle
  // and one in the update bundle. The asset then needs both bundles and keeps the first file's
  // path. A third file fails, as the asset has two bundles by then.
  const bool isUpdatePair = !isNew && asset.Catalog == place.Catalog && asset.Bundles.size() == 1 &&
                            IsUpdate(asset.Bundles) != IsUpdate({place.Bundle});
  if (!isNew && !isUpdatePair)
    throw ContentError(Format("{}: {} has the same address, {}", file.Path, asset.Path, entry->first));

  asset.Bundles.insert(place.Bundle);
  _bundles[place.Bundle].Catalog = place.Catalog;
  _bundles[place.Bundle].Files.push_back(std::move(file));
  return asset;
}

// An address such as "emoji:x" has no file, but a reference to it still needs an id that a catalogue knows.
void PackPlan::AddSchemeAssets() {
  // Gathered first, so that _assets does not grow while it is walked. The new entries have no
  // bundles.
  std::set<std::string> addresses;
  for (const auto& [address, asset] : _assets)
    for (const std::string& text : asset.Mentions)
      if (Assets::HasScheme(text)) addresses.insert(text);
  for (const std::string& address : addresses) _assets.try_emplace(address, SharedCatalog);
}

// "Base" is read from the program's own bundles and "Shared" through the catalogue, which may know more by then.
void PackPlan::AddMappings() {
  std::map<std::string, std::set<std::string>> locations;
  // The mappings are assets too but not in _assets yet, so their own addresses are put in by hand,
  // as are those of the locations below.
  std::set<std::string> shared{"Mappings/Base", "Mappings/Shared"};
  for (const auto& [address, asset] : _assets)
    (asset.Catalog == MainCatalog || asset.Catalog == SharedCatalog ? shared : locations[asset.Catalog])
        .insert(address);

  for (const auto& [uid, addresses] : locations) {
    // Loading a location's mapping then also brings the shared bundles that the location builds on.
    AddMapping(uid, addresses).Mentions = addresses;
    shared.insert("Mappings/" + uid);
  }
  // These two get no mentions, unlike a location's mapping, so they need no bundle but "mappings".
  AddMapping("Base", shared);
  AddMapping("Shared", shared);
}

// The mapping goes through Add like a file, so a content file that already has its address is
// reported as a mistake.
PackPlan::PlannedAsset& PackPlan::AddMapping(const std::string& uid, const std::set<std::string>& addresses) {
  Json guids = Json::Array();
  for (const std::string& address : addresses) guids.Add(AssetIdOf(address));
  const Json mapping = Json::Object({{"$type", "ContentCatalogMappingConfig"},
                                     {"_uid", uid},
                                     {"_addresses", Json::From(addresses)},
                                     {"_guids", guids}});
  return Add({"Mappings/" + uid + ".json", mapping.ToText()}, {SharedCatalog, "mappings"});
}

void PackPlan::FollowReferences() {
  // Maps each asset to those that mention it, the way bundles have to travel. The pointers hold
  // because the map's nodes do not move and nothing is added here.
  std::map<const PlannedAsset*, std::vector<PlannedAsset*>> users;
  std::vector<PlannedAsset*> changed;
  for (auto& [address, asset] : _assets) {
    changed.push_back(&asset);
    for (const std::string& text : asset.Mentions)
      if (const auto used = _assets.find(text); used != _assets.end()) users[&used->second].push_back(&asset);
  }
  // If A mentions B and B mentions C, C's bundles reach B, which is queued again and passes them
  // on to A. An asset is requeued only when its set has grown, so circles of references come to an
  // end.
  while (!changed.empty()) {
    const PlannedAsset* used = changed.back();
    changed.pop_back();
    for (PlannedAsset* user : users[used]) {
      const size_t before = user->Bundles.size();
      // An asset that mentions itself is skipped, since a set must not be given a range of its own
      // elements to insert.
      if (user != used) user->Bundles.insert(used->Bundles.begin(), used->Bundles.end());
      if (user->Bundles.size() > before) changed.push_back(user);
    }
  }
}

}  // namespace Tidewell
