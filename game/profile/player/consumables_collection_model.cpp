/*
 * Changes a stored map of counts through one property. Adding and removing read the held count
 * first and then go through SetCount, except where nothing would be left.
 */
#include "game/profile/player/consumables_collection_model.h"

namespace Tidewell {

Ref<const IConsumablesCollectionModel::Counts> ConsumablesCollectionModel::Consumables() const {
  return _consumables.GetValue(Pipe());
}

std::optional<int> ConsumablesCollectionModel::TryGetCount(const std::string& uid) const {
  return _consumables.GetEntry(Pipe(), uid);
}

void ConsumablesCollectionModel::SetCount(const std::string& uid, int count) {
  _consumables.AddValue(Pipe(), uid, count);
}

void ConsumablesCollectionModel::AddCount(const std::string& uid, int count) {
  // A missing uid counts as 0: adding 2 stores 2, or 5 where 3 were held.
  SetCount(uid, TryGetCount(uid).value_or(0) + count);
}

void ConsumablesCollectionModel::RemoveCount(const std::string& uid, int count) {
  const int left = TryGetCount(uid).value_or(0) - count;
  // With 3 held, removing 2 stores 1, while removing 3 or more drops the entry.
  if (left < 1)
    _consumables.RemoveValue(Pipe(), uid);
  else
    SetCount(uid, left);
}

ConsumableCounts ConsumablesCollectionModel::Clear() {
  // Copied before the map is emptied, as Consumables answers the live map.
  ConsumableCounts held = ToConsumableCounts(*Consumables());
  _consumables.SetValue(Pipe(), std::nullopt);
  return held;
}

}  // namespace Tidewell
