/*
 * Reads the folder that ships with the program and answers lookups from what it kept. Open takes
 * settings.json first, then each bundle the settings list, which it both mounts with Assets and
 * keeps for FindBundle. The state sits in one engine module, so PathOf and the finders give useful
 * answers only after Open has run.
 */
#include "engine/content/built_in_content.h"

#include <map>

#include "base/bytes/files.h"
#include "base/stored/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/content/bundle.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct BuiltInState final : EngineModule {
  std::string Folder;
  std::string InitializationData;
  std::map<std::string, std::string> EarlyAssets;
  std::map<std::string, Ref<Bundle>> Bundles;  // By their paths.
};

BuiltInState& BuiltIn() { return Engine::Module<BuiltInState>(); }

std::string ReadBuiltInFile(const std::string& file) {
  auto bytes = ReadFile(BuiltInContent::PathOf(file));
  if (!bytes) throw ContentError("The content is missing: " + BuiltInContent::PathOf(file));
  return std::move(*bytes);
}

}  // namespace

void BuiltInContent::Open(const std::string& folder) {
  // The folder has to be set first, because ReadBuiltInFile builds its paths from it.
  BuiltIn().Folder = folder;
  const Json settings = Json::Parse(ReadBuiltInFile("settings.json"));
  BuiltIn().InitializationData = settings["initialization"].ToText();
  // Each early asset is entered under its address and under its id, both leading to the address,
  // so FindEarlyAsset takes either kind of key.
  for (const auto& address : settings.Get<std::vector<std::string>>("earlyAssets"))
    BuiltIn().EarlyAssets[address] = BuiltIn().EarlyAssets[AssetIdOf(address)] = address;
  BuiltIn().Bundles.clear();
  for (const Json& file : settings["bundles"].Items()) {
    const auto bundle = New<Bundle>(ReadBuiltInFile(file.String()));
    // The key is the joined path and not the bare file name: with the folder "data", the file
    // "a.bundle" is found only as "data/a.bundle".
    BuiltIn().Bundles[PathOf(file.String())] = bundle;
    Assets::Mount(bundle);
  }
}

std::string BuiltInContent::PathOf(const std::string& file) { return BuiltIn().Folder + "/" + file; }

Ref<Bundle> BuiltInContent::FindBundle(const std::string& path) {
  const auto found = BuiltIn().Bundles.find(path);
  return found == BuiltIn().Bundles.end() ? nullptr : found->second;
}

const std::string& BuiltInContent::InitializationData() { return BuiltIn().InitializationData; }

std::optional<std::string> BuiltInContent::FindEarlyAsset(const std::string& key) {
  const auto found = BuiltIn().EarlyAssets.find(key);
  return found == BuiltIn().EarlyAssets.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace Tidewell
