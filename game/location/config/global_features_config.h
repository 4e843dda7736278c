#pragma once

#include <optional>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

// The quests of an event, and those among them whose state outlives a clearing of the event's location.
struct EventQuestsConfiguration {
  std::vector<std::string> Quests;
  std::vector<std::string> PermanentStateQuests;

  STORED_RECORD(Quests, PermanentStateQuests);
};

// What the game knows of one event or expedition uid before its content is loaded.
class IEventConfiguration : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  virtual LocationType GetLocationType() const = 0;
  virtual const EventQuestsConfiguration& Quests() const = 0;
};

class EventConfiguration final : public virtual Object, public IEventConfiguration {
public:
  const std::string& Uid() const override { return _uid; }
  LocationType GetLocationType() const override { return _locationType; }
  const EventQuestsConfiguration& Quests() const override { return _quests; }

private:
  std::string _uid;
  LocationType _locationType = LocationType::Town;
  EventQuestsConfiguration _quests;

  STORED(EventConfiguration, Object, _uid, _locationType, _quests);
};

// Every event and expedition that this build knows. A location whose uid is not listed gets nothing made for it.
class IEventsConfiguration : public virtual Object {
public:
  virtual const std::vector<Ref<IEventConfiguration>>& Events() const = 0;
  // The first of that uid, compared exactly.
  Ref<IEventConfiguration> TryGet(const std::string& uid) const;
};

class EventsConfiguration final : public virtual Object, public IEventsConfiguration {
public:
  const std::vector<Ref<IEventConfiguration>>& Events() const override { return _events; }

private:
  std::vector<Ref<IEventConfiguration>> _events;

  STORED(EventsConfiguration, Object, _events);
};

// The settings of the game's events; its name is its address.
class IGlobalFeaturesConfig : public virtual IConfig {
public:
  virtual Ref<IEventsConfiguration> GetEventsConfiguration() const = 0;
};

class GlobalFeaturesConfig final : public Asset, public IGlobalFeaturesConfig {
public:
  Ref<IEventsConfiguration> GetEventsConfiguration() const override { return _eventsConfiguration; }
  const std::string& Uid() const override { return Name(); }
  const std::vector<Ref<ITrait>>& Traits() const override;

private:
  Ref<EventsConfiguration> _eventsConfiguration;

  STORED(GlobalFeaturesConfig, Asset, _eventsConfiguration);
};

namespace GlobalFeaturesExtensions {

// Null when the config, or its list, has no event of that uid.
Ref<IEventConfiguration> TryGetEvent(const Ref<IGlobalFeaturesConfig>& self, const std::string& uid);
// In the session's own config.
Ref<IEventConfiguration> TryGetEvent(const std::string& uid);

}  // namespace GlobalFeaturesExtensions

}  // namespace Tidewell
