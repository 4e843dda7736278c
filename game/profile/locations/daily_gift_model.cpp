/*
 * Stores the cups and the desk state of the daily gift. Each cup is an array read by position, so
 * Items() and SetItems() must agree on its order: uid, index, priority, active. Initialisation
 * first discards data in the legacy client's form.
 */
#include "game/profile/locations/daily_gift_model.h"

#include "base/text/text.h"
#include "game/profile/locations/thimbles_desk_state_converter.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

std::vector<DailyGiftItem> DailyGiftModel::Items() const {
  std::vector<DailyGiftItem> items;
  const Json cups = Read<Json>(ITEMS_KEY);
  if (cups.IsNull()) return items;
  // An entry with fewer than four elements makes at() throw.
  for (const auto& stored : cups.As<std::vector<std::vector<Json>>>())
    items.push_back({.ConsumableUid = stored.at(0).As<std::string>(),
                     .Priority = stored.at(2).As<int>(),
                     .Index = stored.at(1).As<int>(),
                     .Active = stored.at(3).As<bool>()});
  return items;
}

void DailyGiftModel::SetItems(const std::vector<DailyGiftItem>& items) {
  Json stored = Json::Array();
  for (const DailyGiftItem& item : items)
    stored.Add(Json::Array({item.ConsumableUid, stored.Size(), item.Priority, !IsBlank(item.ConsumableUid)}));
  Write(ITEMS_KEY, stored);
}

ThimblesDeskState DailyGiftModel::State() const {
  const auto text = Read<std::string>(STATE_KEY);
  if (IsBlank(text) || text == "0") return ThimblesDeskState::Initial;
  return ThimblesDeskStateConverter::ToEnum(text);
}

void DailyGiftModel::SetState(ThimblesDeskState state) {
  Write(STATE_KEY, ThimblesDeskStateConverter::ToString(state));
}

Task<> DailyGiftModel::OnInitialized() {
  const bool isFromLegacyClient = Pipe()->IsPathExist(PathOf(ARRIVE_TIME_KEY));
  // Removes the whole model, not just the marker key, so no legacy value is mixed with new ones.
  if (isFromLegacyClient) Pipe()->Remove(ModelPath());
  return {};
}

REGISTER_LOCATION_MODEL(DailyGiftModel, "daily_gift");

}  // namespace Tidewell
