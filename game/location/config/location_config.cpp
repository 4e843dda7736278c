/*
 * Finds a location's maps by uid, gathers the assets the location depends on, and checks its maps.
 * The asset list joins the location's own references with those of its description, maps and
 * traits, so a new reference field has to be added there to be listed.
 */
#include "game/location/config/location_config.h"

#include "base/text/format.h"
#include "game/location/config/adaptive_complexity_config.h"
#include "game/location/config/location_description_config.h"

namespace Tidewell {

Ref<ILocationMapConfig> ILocationConfig::GetMapConfig(std::string_view mapUid) const {
  // Maps come first, so a uid present in both lists gives the one from Maps(). The returned Ref
  // keeps the map alive after these temporary lists are gone.
  for (const MapList& maps : {Maps(), StartMaps()})
    for (const auto& map : maps)
      if (map && map->Uid() == mapUid) return map;
  return nullptr;
}

std::vector<AssetUid> LocationConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_locationTokenReference, _completionMapPopupReference});
  // The description's interface is not an assets holder, so the object itself is asked whether it
  // is one; if not, it adds nothing.
  if (const auto description = As<IAssetsHolder>(_locationDescriptionConfig))
    for (const auto& asset : description->GetAssets()) assets.push_back(asset);
  AppendAssets(assets, {_localizationPackReference});
  AppendAssetsOf(assets, _startMaps);
  AppendAssetsOf(assets, _maps);
  AppendAssets(assets, _locationSkins);
  AppendAssets(assets, _additionalDependenciesMap);
  AppendAssetsOf(assets, Traits());
  return assets;
}

std::vector<std::string> LocationConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _maps.size(); ++index)
    if (_maps[index] && !_maps[index]->LocationPrefabReference().IsSet())
      problems.push_back(Format("_maps[{}]._locationPrefabReference: a map needs its scene", index));
  return problems;
}

REGISTER_CHECKED_STORED(LocationConfig);

}  // namespace Tidewell
