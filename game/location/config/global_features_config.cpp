/*
 * Looks up an event by uid, from the config down through its list, and gives null at whichever
 * step finds nothing.
 */
#include "game/location/config/global_features_config.h"

#include "game/core/global/global.h"

namespace Tidewell {

REGISTER_STORED(EventConfiguration);
REGISTER_STORED(EventsConfiguration);
REGISTER_STORED(GlobalFeaturesConfig);

Ref<IEventConfiguration> IEventsConfiguration::TryGet(const std::string& uid) const {
  // A null entry in the list is passed over, not dereferenced.
  for (const auto& event : Events())
    if (event && event->Uid() == uid) return event;
  return nullptr;
}

const std::vector<Ref<ITrait>>& GlobalFeaturesConfig::Traits() const {
  // Static, because the caller gets a reference that has to outlive the call.
  static const std::vector<Ref<ITrait>> none;
  return none;
}

namespace GlobalFeaturesExtensions {

Ref<IEventConfiguration> TryGetEvent(const Ref<IGlobalFeaturesConfig>& self, const std::string& uid) {
  const auto events = self ? self->GetEventsConfiguration() : nullptr;
  return events ? events->TryGet(uid) : nullptr;
}

Ref<IEventConfiguration> TryGetEvent(const std::string& uid) {
  return TryGetEvent(Global::Config::FeaturesConfig(), uid);
}

}  // namespace GlobalFeaturesExtensions

}  // namespace Tidewell
