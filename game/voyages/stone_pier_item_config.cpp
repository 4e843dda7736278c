/*
 * Converts a stone pier's record between the legacy layout and the current one, in both
 * directions. The base class converts the pier itself; its sub-items are then rebuilt here, with
 * their cells shifted by the pier's position and their contracts turned from loose values into
 * objects or back. The two directions must stay mirror images, or a record would change by being
 * converted there and back.
 */
#include "game/voyages/stone_pier_item_config.h"

#include "game/profile/items/contract.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/items/sub_location_item_model.h"

namespace Tidewell {
namespace {

// Makes a new record and leaves the source untouched. Contracts are not copied, so a caller must
// follow with the contract migration for its direction.
Ref<SubLocationItemModel> CopyOf(const SubLocationItemModel& from, Vector2Int cell) {
  const auto to = New<SubLocationItemModel>();
  to->Uid = from.Uid;
  to->State = from.State;
  to->Data = from.Data;
  to->Column = cell.X;
  to->Row = cell.Y;
  return to;
}

}  // namespace

Ref<LocationItemModel> StonePierLocationItemMigrationData::MigrateFrom(uint32_t itemId,
                                                                       const Ref<OldLocationItemModel>& legacy,
                                                                       const Ref<IPipe>& pipe) {
  const auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
  if (!model) return model;
  // The list is emptied first, so that whatever the base conversion put there is not kept beside
  // the records built below.
  model->subItems.clear();
  for (const auto& old : legacy->SubItems) {
    if (!old) continue;
    // A pier at column 10, row 20 with a sub-item at 2, 3 gives the cell 12, 23; MigrateTo
    // subtracts the same position.
    const auto record = CopyOf(*old, {model->col + old->Column, model->row + old->Row});
    MigrateSubContractsFrom(*old, *record);
    model->subItems.push_back(record);
  }
  return model;
}

Ref<OldLocationItemModel> StonePierLocationItemMigrationData::MigrateTo(const Ref<LocationItemModel>& model) {
  const auto legacy = LocationItemMigrationData::MigrateTo(model);
  if (!legacy) return legacy;
  legacy->SubItems.clear();
  for (const auto& current : model->subItems) {
    if (!current) continue;
    const auto record = CopyOf(*current, {current->Column - model->col, current->Row - model->row});
    MigrateSubContractsTo(*current, *record);
    legacy->SubItems.push_back(record);
  }
  return legacy;
}

void StonePierLocationItemMigrationData::MigrateSubContractsFrom(const SubLocationItemModel& from,
                                                                 SubLocationItemModel& to) {
  to.Contracts.clear();
  const auto& values = from.FlashContracts;
  // Four values make one contract, in the order id, timestamp, processing, complete. An incomplete
  // group at the end is left out: nine values give two contracts.
  for (size_t start = 0; start + 4 <= values.size(); start += 4) {
    const auto contract = New<Contract>();
    if (values[start].IsString()) contract->Id = values[start].String();
    // A null takes a default: time 0, processing, not complete.
    contract->TimestampLegacy = values[start + 1].IsNull() ? 0 : values[start + 1].As<int64_t>();
    contract->Processing = values[start + 2].IsNull() ? true : values[start + 2].As<bool>();
    contract->Complete = values[start + 3].IsNull() ? false : values[start + 3].As<bool>();
    to.Contracts.push_back(contract);
  }
}

// The way back: each typed contract as its four values, as the item's own contracts are written.
void StonePierLocationItemMigrationData::MigrateSubContractsTo(const SubLocationItemModel& from,
                                                               SubLocationItemModel& to) {
  to.FlashContracts.clear();
  // A record without typed contracts passes its loose values on as they are, so those not yet
  // converted survive.
  if (from.Contracts.empty()) {
    to.FlashContracts = from.FlashContracts;
    return;
  }
  for (const auto& contract : from.Contracts) {
    if (!contract) continue;
    to.FlashContracts.insert(to.FlashContracts.end(), {Json(contract->Id), Json(contract->TimestampLegacy),
                                                       Json(contract->Processing), Json(contract->Complete)});
  }
}

Ref<BaseLocationItemMigrationData> StonePierLocationItemConfig::CreateMigrationData() const {
  return New<StonePierLocationItemMigrationData>();
}

REGISTER_CHECKED_STORED(StonePierLocationItemConfig);

}  // namespace Tidewell
