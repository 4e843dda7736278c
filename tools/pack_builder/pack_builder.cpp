/*
 * Builds a pack in memory, then brings a folder on disk in line with it. MakePack takes the
 * settings out of the content, runs the pack steps and lets PackPlan sort the files into bundles;
 * PackWriter turns that plan into bundles, catalogues and settings. WritePack compares the result
 * with what the folder holds, and writes or removes only the differences.
 */
#include "tools/pack_builder/pack_builder.h"

#include <filesystem>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/bytes/zip_utility.h"
#include "base/stored/asset_reference.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/content/bundle.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

constexpr char PackSettingsFile[] = "pack.json";
constexpr char BuiltInSettingsFile[] = "builtin/settings.json";

// Turns a plan into the files that the server publishes and those that come with the program.
class PackWriter {
public:
  PackWriter(const PackPlan& plan, const Json& settings) : _plan(plan), _settings(settings) {}

  // Works once per writer, as it moves _pack out at the end. The built-in settings come after the
  // loop because writing the catalogues is what fills _earlyAssets and _builtInBundles.
  ContentFiles Write() {
    Json versions = Json::Array();
    for (const std::string& catalog : _plan.Catalogs()) {
      WriteCatalog(catalog);
      versions.Add(Json::Object({{"uid", catalog}, {"version", _settings["version"]}}));
    }
    _pack["versioning.json"] = Json::Object({{"catalogs", versions}}).ToText();
    _pack[BuiltInSettingsFile] = Json::Object({{"initialization", _settings["initialization"]},
                                               {"earlyAssets", _earlyAssets},
                                               {"bundles", _builtInBundles}})
                                     .ToText();
    return std::move(_pack);
  }

private:
  // What belongs to these two catalogues is written twice: below the server path and below
  // "builtin/".
  static bool IsBuiltIn(const std::string& catalog) { return catalog == MainCatalog || catalog == SharedCatalog; }

  void WriteCatalog(const std::string& catalog) {
    Json bundles = Json::Array();
    // An asset names its bundles by their position in this catalogue's array, so the bundles are
    // written before the assets are listed. The second bundle of the catalogue gets 1, whatever
    // its place in the whole plan.
    std::map<std::string, size_t> indices;
    for (const auto& [key, bundle] : _plan.Bundles()) {
      if (bundle.Catalog != catalog) continue;
      indices[key] = bundles.Size();
      bundles.Add(WriteBundle(key, bundle));
    }
    const std::string document =
        Json::Object({{"bundles", bundles}, {"assets", ListAssets(catalog, indices)}}).ToText();
    const std::string name = Format("catalog_{}_{}", catalog, _settings["version"].String());
    // The hash is that of the JSON text, not of either zip, so the way of compressing has no
    // influence on it.
    Publish(catalog, name + ".hash", Md5Hex(document));
    // The program unpacks its own copy at every first start, where a download is what the server's saves.
    _pack[ServerPath(name + ".zip")] = ZipUtility::Pack(name + ".json", document);
    if (IsBuiltIn(catalog))
      _pack["builtin/" + name + ".zip"] = ZipUtility::Pack(name + ".json", document, ZipUtility::Kept::Stored);
    _pack[ServerPath(name + ".json")] = document;
  }

  Json WriteBundle(const std::string& key, const PackPlan::PlannedBundle& bundle) {
    const std::string bytes = Bundle::Pack(bundle.Files);
    const std::string hash = Md5Hex(bytes);
    // With the hash in the name, changed bytes go to a new file; WritePack later removes the one
    // with the former name.
    const std::string file = Format("bundles/{}_{}.bundle", key, hash);
    Publish(bundle.Catalog, file, bytes);
    if (IsBuiltIn(bundle.Catalog)) _builtInBundles.Add(file);

    Json options = _settings["bundleOptions"];
    options.Set("m_BundleName", key);
    options.Set("m_Hash", hash);
    options.Set("m_Crc", Crc32(bytes));
    options.Set("m_BundleSize", bytes.size());
    return Json::Object({{"key", key}, {"file", file}, {"options", options}});
  }

  Json ListAssets(const std::string& catalog, const std::map<std::string, size_t>& bundleIndices) {
    Json assets = Json::Object();
    for (const auto& [address, asset] : _plan.AssetsByAddress()) {
      if (asset.Catalog != catalog) continue;
      Json needed = Json::Array();
      // A bundle of another catalogue has no position here and is left out. An asset of a location
      // that also needs a shared bundle thus lists only the location's own.
      for (const std::string& key : asset.Bundles)
        if (bundleIndices.contains(key)) needed.Add(bundleIndices.at(key));
      assets.Set(address, Json::Object({{"id", AssetIdOf(address)}, {"bundles", needed}}));
      if (catalog == MainCatalog) _earlyAssets.Add(address);
    }
    return assets;
  }

  void Publish(const std::string& catalog, const std::string& file, const std::string& bytes) {
    _pack[ServerPath(file)] = bytes;
    if (IsBuiltIn(catalog)) _pack["builtin/" + file] = bytes;
  }

  // With the container "farm" and the target "phone", "a.hash" becomes "farm/phone/a.hash".
  std::string ServerPath(const std::string& file) const {
    const Json& initialization = _settings["initialization"];
    return Format("{}/{}/{}", initialization["_containerId"].String(), initialization["_buildTarget"].String(), file);
  }

  // Both are references, so the plan and the settings must outlive the writer.
  const PackPlan& _plan;
  const Json& _settings;
  ContentFiles _pack;
  Json _builtInBundles = Json::Array();
  Json _earlyAssets = Json::Array();
};

}  // namespace

ContentFiles MakePack(ContentFiles content) {
  // Extracting the settings also keeps them from the steps and out of the bundles.
  const auto settingsFile = content.extract(PackSettingsFile);
  if (!settingsFile) throw ContentError(Format("The content has no {}.", PackSettingsFile));
  const Json settings = ParseContentFile(PackSettingsFile, settingsFile.mapped());

  // The steps run before the plan is made, so that files they add, change or remove are planned as
  // they end up.
  PackSteps::RunAll(content);
  const PackPlan plan(content, settings.Get<std::set<std::string>>("earlyAssets"));
  return PackWriter(plan, settings).Write();
}

void WritePack(const ContentFiles& pack, const std::string& folder) {
  std::filesystem::create_directories(folder);
  // A new or empty folder passes. Any other must hold "builtin", which every pack has because its
  // settings file lies there; this keeps a mistyped path from having its files removed below.
  if (!std::filesystem::is_empty(folder) && !std::filesystem::exists(folder + "/builtin"))
    throw Error(folder + " is neither empty nor a pack.");

  // Hidden files and notes are not read here, so those already in the folder are left alone.
  const ContentFiles former = ReadContentFolder(folder);
  for (const auto& [path, bytes] : pack)
    if (!former.contains(path) || former.at(path) != bytes) WriteFileAtomically(folder + "/" + path, bytes);
  // Removal comes last: if a write throws, the former files that the new pack no longer has are
  // still there. Only files go; emptied folders stay.
  for (const auto& [path, bytes] : former)
    if (!pack.contains(path)) std::filesystem::remove(folder + "/" + path);
}

}  // namespace Tidewell
