/*
 * Describes a location as the rest of the game reads it, and the stored config that supplies the
 * answers. Callers work through the interface, whose map lookup is written once on top of Maps()
 * and StartMaps(), so another implementation gets it by supplying those two lists. The stored
 * class keeps concrete map objects and hands them out as interfaces. Apart from the localization
 * pack, which has a setter, its fields have no public way to be changed here.
 */
#pragma once

#include "base/time/time_span.h"
#include "game/location/config/location_map_info.h"
#include "game/location/config/location_rewards.h"
#include "game/location/lifecycle/location_type.h"
#include "game/services/localization/localization_pack_reference.h"

namespace Tidewell {

// Named here only inside Ref, so declarations are enough; the source file includes the headers for
// both.
class AdaptiveComplexityConfig;
class IEventLocationDescriptionConfig;

// What a location is, and what it is made of.
class ILocationConfig : public virtual IConfig, public IAssetsHolder {
public:
  using MapList = std::vector<Ref<ILocationMapConfig>>;

  virtual LocationType GetLocationType() const = 0;
  // Of an event or an expedition; null for the town.
  virtual const Ref<IEventLocationDescriptionConfig>& LocationDescriptionConfig() const = 0;
  virtual const std::string& QuestChainUid() const = 0;
  virtual int Version() const = 0;
  virtual const std::vector<std::string>& CompleteLocationQuestsUids() const = 0;
  virtual TimeSpan DurationToClose() const = 0;  // How long it stays open after its end.
  virtual bool IsLocked() const = 0;
  virtual const Ref<ILocationRewards>& LocationRewards() const = 0;  // What finishing it pays; may be null.
  virtual const AssetReference& LocationTokenReference() const = 0;
  virtual const std::vector<AssetReference>& LocationSkins() const = 0;
  // Returned by value, so each call builds a new list; keep the result when going over it more
  // than once.
  virtual MapList Maps() const = 0;
  virtual MapList StartMaps() const = 0;
  virtual const AssetReference& CompletionMapPopupReference() const = 0;
  virtual const AssetReference& LocalizationPack() const = 0;
  virtual const Ref<AdaptiveComplexityConfig>& GetAdaptiveComplexityConfig() const = 0;  // May be null.

  // Among the maps, then among the start maps; null when there is none.
  Ref<ILocationMapConfig> GetMapConfig(std::string_view mapUid) const;
};

// The interfaces are virtual bases, so a class that reaches ILocationConfig by a second virtual
// path still holds one copy of it, answered by the overrides below.
class LocationConfig : public BaseConfig,
                       public virtual ILocationConfig,
                       public virtual ILocalizationPackReferenceConfig {
public:
  LocationType GetLocationType() const override { return _locationType; }
  const Ref<IEventLocationDescriptionConfig>& LocationDescriptionConfig() const override {
    return _locationDescriptionConfig;
  }
  const std::string& QuestChainUid() const override { return _questsChainUid; }
  int Version() const override { return _version; }
  const std::vector<std::string>& CompleteLocationQuestsUids() const override { return _completeLocationQuestUids; }
  // Content gives whole seconds in the field, and the caller receives a TimeSpan.
  TimeSpan DurationToClose() const override { return _timeToCloseInSeconds; }
  bool IsLocked() const override { return _isLocked; }
  const Ref<ILocationRewards>& LocationRewards() const override { return _locationRewards; }
  const AssetReference& LocationTokenReference() const override { return _locationTokenReference; }
  const std::vector<AssetReference>& LocationSkins() const override { return _locationSkins; }
  // The list is rebuilt because a vector of Ref<LocationMapInfo> is not a vector of
  // Ref<ILocationMapConfig>, even though each element converts. The maps themselves are shared,
  // not copied.
  MapList Maps() const override { return {_maps.begin(), _maps.end()}; }
  MapList StartMaps() const override { return {_startMaps.begin(), _startMaps.end()}; }
  const AssetReference& CompletionMapPopupReference() const override { return _completionMapPopupReference; }
  const AssetReference& LocalizationPack() const override { return _localizationPackReference; }
  // Replaces the reference that both LocalizationPack() and GetAssets() report, so it has to be
  // called before the assets are gathered for the new pack to be among them.
  void SetLocalizationPack(AssetReference pack) override { _localizationPackReference = std::move(pack); }

  const Ref<AdaptiveComplexityConfig>& GetAdaptiveComplexityConfig() const override {
    return _adaptiveComplexityConfig;
  }
  std::vector<AssetUid> GetAssets() const override;
  // Every map that can be played names the scene it is built from. The kinds of location with rules of their own add
  // them to these.
  std::vector<std::string> Validate() const;

private:
  // A config whose content leaves the type out counts as the town.
  LocationType _locationType = LocationType::Town;
  Seconds _timeToCloseInSeconds{};
  std::string _questsChainUid;
  int _version = 0;
  std::vector<std::string> _completeLocationQuestUids;
  bool _isLocked = false;
  std::vector<Ref<LocationMapInfo>> _maps;
  std::vector<Ref<LocationMapInfo>> _startMaps;
  AssetReference _locationTokenReference;
  Ref<AdaptiveComplexityConfig> _adaptiveComplexityConfig;
  std::vector<AssetReference> _locationSkins;
  AssetReference _completionMapPopupReference;
  AssetReference _localizationPackReference;
  // Has no getter: these references leave the class only through GetAssets().
  std::vector<AssetReference> _additionalDependenciesMap;
  Ref<ILocationRewards> _locationRewards;
  Ref<IEventLocationDescriptionConfig> _locationDescriptionConfig;

  // Names every data field declared above, in the same order; keep the two lists in step when
  // adding a field.
  STORED(LocationConfig, BaseConfig, _locationType, _timeToCloseInSeconds, _questsChainUid, _version,
         _completeLocationQuestUids, _isLocked, _maps, _startMaps, _locationTokenReference, _adaptiveComplexityConfig,
         _locationSkins, _completionMapPopupReference, _localizationPackReference, _additionalDependenciesMap,
         _locationRewards, _locationDescriptionConfig);
};

}  // namespace Tidewell
