/*
 * Moves a location's record onto a new map, and on top of that prepares it for a fresh run.
 * FreshStart picks the map and hands it to FreshMap, then writes the run's times and the optional
 * fields.
 */
#include "game/location/lifecycle/fresh_map.h"

#include "base/diagnostics/errors.h"
#include "game/core/collections/random_picks.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

Task<> FreshMap::PutOn(this FreshMap self, Ref<ILocationModel> record) {
  // Both awaits come before the first setter, so the record's own fields change together, with no
  // suspension between them.
  if (self.Kept == Keeps::Nothing) {
    if (const auto removed = co_await record->GetRemovedLocationItemsModel()) removed->Clear();
    if (const auto items = co_await record->GetLocationItemsModel()) items->Clear();
  }
  record->SetMapUid(self.MapUid);
  record->SetLocationState(LocationState::Idle);
  if (self.Kept != Keeps::Everything) record->SetCharacterPosition({-1, -1});
}

Task<> FreshStart::Apply(this FreshStart self, Ref<ILocationConfig> config, Ref<ILocationModel> record,
                         Ref<EventLocationData> run) {
  ILocationConfig::MapList maps = config->StartMaps();
  if (maps.empty() && self.AnyMapWithoutStartMaps) maps = config->Maps();
  if (maps.empty()) throw Error("The location '" + config->Uid() + "' has no map to start on.");
  co_await FreshMap{.MapUid = GetRandomItem(maps)->Uid(), .Kept = self.Kept}.PutOn(record);

  record->SetStartedTime(run->StartTime);
  record->SetEndTime(run->EndTime);
  if (self.StartsTheEvent) record->SetEventState(LocationState::Started);
  if (self.TakesTheRunsId) record->SetId(run->Id);
  // Under SetWhenUnset a negative version counts as unset: a record at -1 takes the config's
  // version, one at 0 keeps its 0.
  if (self.TakesVersion == Version::FromConfig || (self.TakesVersion == Version::SetWhenUnset && record->Version() < 0))
    record->SetVersion(config->Version());
  // Runs last, so it can override what was written above.
  if (self.Also) self.Also(record);
}

}  // namespace Tidewell
