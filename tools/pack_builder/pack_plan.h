#pragma once

#include <set>
#include <vector>

#include "base/json/json.h"
#include "engine/assets/asset_source.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {

inline constexpr char MainCatalog[] = "Main";
inline constexpr char SharedCatalog[] = "Shared";

// A JSON file of the content; a mistake in it is a ContentError that names the file.
Json ParseContentFile(const std::string& path, const std::string& bytes);

// Decides which catalogue and bundle each file goes into and which bundles each asset needs, and adds the mappings.
class PackPlan {
public:
  struct PlannedBundle {
    std::string Catalog;
    std::vector<AssetFile> Files;
  };

  struct PlannedAsset {
    std::string Catalog;
    std::string Path;
    std::set<std::string> Mentions;  // Every text in the file; those that are addresses count as references.
    std::set<std::string> Bundles;
  };

  PackPlan(const ContentFiles& files, std::set<std::string> earlyAssets);

  std::set<std::string> Catalogs() const;
  const std::map<std::string, PlannedBundle>& Bundles() const { return _bundles; }  // By key.
  const std::map<std::string, PlannedAsset>& AssetsByAddress() const { return _assets; }

private:
  struct Place {
    std::string Catalog;
    std::string Bundle;
  };

  Place PlaceOf(const std::string& path) const;
  PlannedAsset& Add(AssetFile file, const Place& place);
  void AddSchemeAssets();
  void AddMappings();
  PlannedAsset& AddMapping(const std::string& uid, const std::set<std::string>& addresses);
  void FollowReferences();

  std::set<std::string> _earlyAssets;
  std::map<std::string, PlannedBundle> _bundles;
  std::map<std::string, PlannedAsset> _assets;
};

}  // namespace Tidewell
