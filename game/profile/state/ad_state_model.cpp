/*
 * Converts the player's ad state and its promotion groups to and from their saved JSON.
 * AdStateModel hands each group to AdPromotionalStateModel when writing and reads the whole map in
 * one go. The keys differ from the field names and must match between FromJson and ToJson, or
 * saved values are lost on the next load.
 */
#include "game/profile/state/ad_state_model.h"

namespace Tidewell {

Ref<AdPromotionalStateModel> AdPromotionalStateModel::FromJson(const Json& json) {
  auto model = New<AdPromotionalStateModel>();
  model->LastStartedTime = json.Get<uint32_t>("started_time");
  model->LastActivatedTime = json.Get<uint32_t>("activated_time");
  model->ShowedCount = json.Get<int>("showed_count");
  model->DayCount = json.Get<int>("day_count");
  // Saved as the enumerator's number, for example 2 for Seen, so renumbering the enum would change
  // the meaning of existing saves.
  model->State = static_cast<AdPromotionalState>(json.Get<int>("state"));
  return model;
}

Json AdPromotionalStateModel::ToJson() const {
  return Json::Object({{"started_time", LastStartedTime},
                       {"activated_time", LastActivatedTime},
                       {"showed_count", ShowedCount},
                       {"day_count", DayCount},
                       {"state", static_cast<int>(State)}});
}

AdStateModel AdStateModel::FromJson(const Json& json) {
  AdStateModel model;
  model.InitialTime = json.Get<uint32_t>("initial_time");
  model.AllShowedCount = json.Get<int>("all_showed_count");
  model.Promotional = json.Get<AdPromotionalStates>("promotional");
  model.DisabledByCheat = json.Get<bool>("disabled");
  return model;
}

Json AdStateModel::ToJson() const {
  Json promotional = Json::Object();
  // A group without a state object is left out of the JSON instead of being dereferenced.
  for (const auto& [group, state] : Promotional)
    if (state) promotional.Set(group, state->ToJson());
  return Json::Object({{"initial_time", InitialTime},
                       {"all_showed_count", AllShowedCount},
                       {"promotional", promotional},
                       {"disabled", DisabledByCheat}});
}

}  // namespace Tidewell
