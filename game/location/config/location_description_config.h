/*
 * Describes a location apart from its playable config: texts, icons, level limits, narrative nodes
 * and references to quest content. Three interfaces build on each other, from any location to an
 * event or expedition to a permanent expedition, and two stored classes implement them. The base
 * class answers the first two interfaces, and the derived one adds its place on the map, its
 * prerequisite and its lock. Getters return stored values as they are; comparing levels or running
 * the nodes is left to the callers.
 */
#pragma once

#include <span>

#include "base/math/vector.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

// Used here only inside Ref, so this header does not pull in the narrative and render headers; the
// source file includes them.
class IAction;
class ICondition;
class ITrigger;
class Sprite;

// What is known of a location before it is loaded: its kind, texts and pictures, and its narrative.
class ILocationDescriptionConfig : public virtual IConfig {
public:
  virtual LocationType GetLocationType() const = 0;
  virtual const std::string& LocationUid() const = 0;
  virtual const std::string& TitleLocalizationKey() const = 0;
  virtual const std::string& DescriptionLocalizationKey() const = 0;
  virtual const std::string& NameLocalizationKey() const = 0;
  virtual const Ref<Sprite>& LocationsMapFirstIcon() const = 0;
  virtual Vector2 LocationsMapFirstIconPosition() const = 0;
  virtual const Ref<Sprite>& LocationsMapSecondIcon() const = 0;
  // The four spans are views of the config's own lists, not copies. They must not outlive the
  // config, so a caller that keeps the nodes longer has to copy the Refs.
  virtual std::span<const Ref<IAction>> StartActions() const = 0;
  virtual std::span<const Ref<IAction>> CloseActions() const = 0;
  virtual std::span<const Ref<ICondition>> Requirements() const = 0;
  virtual std::span<const Ref<ITrigger>> Triggers() const = 0;
  virtual const AssetReference& QuestsConfigReference() const = 0;
  virtual const AssetReference& CompendiumQuestConfigReference() const = 0;
  // Not part of GetAssets(), so whoever needs this config has to load it by this reference.
  virtual const AssetReference& ContentMappingConfigReference() const = 0;
};

// Of an event or an expedition: its icons, and the levels from which it is offered and may start.
class IEventLocationDescriptionConfig : public virtual ILocationDescriptionConfig {
public:
  virtual const Ref<Sprite>& LocationIcon() const = 0;
  virtual const Ref<Sprite>& LocationBannerIcon() const = 0;
  virtual const Ref<Sprite>& LocationActorIcon() const = 0;
  // A separate limit from MinAvailableLevel(): with the defaults of 7 and 5, a player at level 5
  // or 6 is offered the location but cannot start it yet.
  virtual int MinStartLevel() const = 0;
  virtual int MinAvailableLevel() const = 0;
};

// A permanent expedition's place on its chapter's map, and what must be done before it.
class IPermanentExpeditionDescriptionConfig : public virtual IEventLocationDescriptionConfig {
public:
  virtual Vector2 MapPosition() const = 0;
  virtual const std::string& RequiredLocationUid() const = 0;  // May be empty.
  virtual bool LockedForBuild() const = 0;                     // Shown as coming later.
};

// Found at "LocationDescriptions/<uid>".
class EventLocationDescriptionConfig : public BaseConfig,
                                       public virtual IEventLocationDescriptionConfig,
                                       public IAssetsHolder {
public:
  LocationType GetLocationType() const override { return _locationType; }
  const std::string& LocationUid() const override { return _locationUid; }
  const std::string& TitleLocalizationKey() const override { return _titleLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  const std::string& NameLocalizationKey() const override { return _nameLocalizationKey; }
  const Ref<Sprite>& LocationsMapFirstIcon() const override { return _locationsMapFirstIcon; }
  Vector2 LocationsMapFirstIconPosition() const override { return _locationsMapFirstIconPosition; }
  const Ref<Sprite>& LocationsMapSecondIcon() const override { return _locationsMapSecondIcon; }
  std::span<const Ref<IAction>> StartActions() const override { return _startActions; }
  std::span<const Ref<IAction>> CloseActions() const override { return _closeActions; }
  std::span<const Ref<ICondition>> Requirements() const override { return _requirements; }
  std::span<const Ref<ITrigger>> Triggers() const override { return _triggers; }
  const AssetReference& QuestsConfigReference() const override { return _questsConfigReference; }
  const AssetReference& CompendiumQuestConfigReference() const override { return _compendiumQuestConfigReference; }
  const AssetReference& ContentMappingConfigReference() const override { return _contentMappingConfigReference; }
  // The three icon getters read fields with other names: _eventIcon, _eventBannerIcon and
  // _actorIcon. An expedition uses the same fields as an event.
  const Ref<Sprite>& LocationIcon() const override { return _eventIcon; }
  const Ref<Sprite>& LocationBannerIcon() const override { return _eventBannerIcon; }
  const Ref<Sprite>& LocationActorIcon() const override { return _actorIcon; }
  int MinStartLevel() const override { return _minStartLevel; }
  int MinAvailableLevel() const override { return _minAvailableLevel; }

  // The quest set, the quest book, and whatever the narrative nodes need. Not the content mapping.
  std::vector<AssetUid> GetAssets() const override;

private:
  // The default suits expeditions, so an event's content has to state its type. LocationConfig has
  // a default of its own, Town, and nothing here compares the two.
  LocationType _locationType = LocationType::PermanentExpedition;
  std::string _locationUid;
  std::string _nameLocalizationKey;
  std::string _titleLocalizationKey;
  std::string _descriptionLocalizationKey;
  Ref<Sprite> _locationsMapFirstIcon;
  Vector2 _locationsMapFirstIconPosition;
  Ref<Sprite> _locationsMapSecondIcon;
  Ref<Sprite> _eventIcon;
  Ref<Sprite> _eventBannerIcon;
  Ref<Sprite> _actorIcon;
  // Nothing here checks that this stays at or below _minStartLevel.
  int _minAvailableLevel = 5;
  int _minStartLevel = 7;
  std::vector<Ref<IAction>> _startActions;
  std::vector<Ref<IAction>> _closeActions;
  std::vector<Ref<ICondition>> _requirements;
  std::vector<Ref<ITrigger>> _triggers;
  AssetReference _questsConfigReference;
  AssetReference _compendiumQuestConfigReference;
  AssetReference _contentMappingConfigReference;

  STORED(EventLocationDescriptionConfig, BaseConfig, _locationType, _locationUid, _nameLocalizationKey,
         _titleLocalizationKey, _descriptionLocalizationKey, _locationsMapFirstIcon, _locationsMapFirstIconPosition,
         _locationsMapSecondIcon, _eventIcon, _eventBannerIcon, _actorIcon, _minAvailableLevel, _minStartLevel,
         _startActions, _closeActions, _requirements, _triggers, _questsConfigReference,
         _compendiumQuestConfigReference, _contentMappingConfigReference);
};

// Reaches IEventLocationDescriptionConfig twice, through its base class and through its own
// interface. Virtual inheritance makes the two one object, so the getters of
// EventLocationDescriptionConfig answer for both; without it, those of the second path would stay
// pure virtual and the class could not be created.
class PermanentExpeditionDescriptionConfig final : public EventLocationDescriptionConfig,
                                                   public virtual IPermanentExpeditionDescriptionConfig {
public:
  Vector2 MapPosition() const override { return _mapPosition; }
  const std::string& RequiredLocationUid() const override { return _requiredLocationUid; }
  bool LockedForBuild() const override { return _lockedForBuild; }

  // An entry of the locations map names its location and shows its name.
  std::vector<std::string> Validate() const;

private:
  Vector2 _mapPosition;
  // The uid of a location, not a reference to its config, so naming one here adds nothing to
  // GetAssets().
  std::string _requiredLocationUid;
  bool _lockedForBuild = false;

  // Lists just the fields added here; the inherited ones are in the list of
  // EventLocationDescriptionConfig, named as the base.
  STORED(PermanentExpeditionDescriptionConfig, EventLocationDescriptionConfig, _mapPosition, _requiredLocationUid,
         _lockedForBuild);
};

}  // namespace Tidewell
