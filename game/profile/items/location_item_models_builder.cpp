/*
 * Turns the legacy records of a location into item models in one pass. Configs are loaded first,
 * then each record is converted and either filed as an item or held back as a part. Parts are
 * placed only after the last record is converted, because a parent may come later in the map than
 * its parts. Last, the items that conversion has changed are written back. The passes share
 * _parents, _pendingSubItems and _convertedIds, so their order matters.
 */
#include "game/profile/items/location_item_models_builder.h"

#include "base/async/scope_guard.h"
#include "game/core/collections/maps.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/migration/migration_model.h"
#include "game/profile/pipes/i_migration_pipe.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

LocationItemsModel::OldRecords LocationItemModelsBuilder::CreateOldLocationItemModels() const {
  const Ref<IPipe>& pipe = _locationItemsModel->Pipe();
  const auto migrationPipe = As<IMigrationPipe>(pipe);
  const Ref<IMigrationModel> migration = migrationPipe ? migrationPipe->GetMigrationModel() : nullptr;

  LocationItemsModel::OldRecords records;
  for (const auto& [id, record] : pipe->Read<LocationItemsModel::OldRecords>(_locationItemsModel->ModelPath())) {
    // Null records are dropped here, which lets the later passes use each record without a check.
    if (!record) continue;
    // The id is the key of the stored map and not a member of the record, so it has to be handed
    // over.
    record->SetItemId(id);
    record->SetMigratedUid(migration ? migration->MatchUid(record->Uid()) : record->Uid());
    records.emplace(id, record);
  }
  return records;
}

// The builder is taken by value, so the coroutine owns its working sets for as long as it is
// suspended.
Task<> LocationItemModelsBuilder::CreateLocationItemModels(this LocationItemModelsBuilder self) {
  co_await self.LoadConfigs();

  // Taken after the wait, so that a record which was set or removed meanwhile is not brought back.
  const LocationItemsModel::OldRecords snapshot = self._locationItemsModel->OldLocationItemModels();
  // Runs on every way out of the body, a throw included, and goes by the ids that Convert has
  // noted. A record that gave no model is not among them and stays.
  const ScopeGuard forget([&] { self.ForgetConverted(); });
  try {
    for (const auto& [id, legacy] : snapshot) self.Convert(legacy);
  } catch (const StateDamageError&) {
    // Damage goes on unchanged; only a plain format error is turned into a damage report below.
    throw;
  } catch (const FormatError& error) {
    // A record that was read, but whose values are of no use to its item.
    self._locationItemsModel->Pipe()->ThrowDamage(self._locationItemsModel->ModelPath(), error.what());
  }

  // Taken before any part is placed, and then counted up by PlaceSubItem, so each new item gets an
  // id of its own.
  uint32_t lastId = self.LargestId(snapshot);
  for (const auto& subItem : self._pendingSubItems) self.PlaceSubItem(subItem, lastId);
  self.WriteBackChanged();
}

// The migration model learns of each config as it is loaded.
Task<> LocationItemModelsBuilder::LoadConfigs() const {
  if (!Is<IMigrationPipe>(_locationItemsModel->Pipe())) return {};

  // Each migrated uid is loaded once: for records with the uids a, b and a, the third insert fails
  // and two loads start.
  std::unordered_set<std::string> uids;
  std::vector<Task<>> loads;
  for (const auto& [id, legacy] : LocationItemsModel::OldRecords(_locationItemsModel->OldLocationItemModels()))
    if (uids.insert(legacy->MigratedUid()).second)
      loads.push_back(TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(legacy->MigratedUid()).Execute());
  return WhenAll(std::move(loads));
}

// Without a migration pipe the state is read again at the record's own path, this time in the new
// layout. With one, the item's config supplies the conversion, and null means that there is no
// model for now.
Ref<LocationItemModel> LocationItemModelsBuilder::Migrate(const Ref<OldLocationItemModel>& legacy) const {
  const Ref<IPipe>& pipe = _locationItemsModel->Pipe();
  const auto migrationPipe = As<IMigrationPipe>(pipe);
  if (!migrationPipe)
    return pipe->Read<Ref<LocationItemModel>>(_locationItemsModel->ModelPath() + "." +
                                              std::to_string(legacy->ItemId()));

  const auto config = migrationPipe->GetMigrationModel()->TryGetLocationItemConfig(legacy->Uid());
  if (!config) return nullptr;
  auto model = config->GetLocationItemMigrationData()->MigrateFrom(legacy->ItemId(), legacy, pipe);
  // Done after the item's own conversion, so the legacy times and insects win over whatever that
  // conversion set.
  if (model) legacy->CopyCommonValuesTo(*model);
  return model;
}

void LocationItemModelsBuilder::Convert(const Ref<OldLocationItemModel>& legacy) {
  const Ref<LocationItemModel> model = Migrate(legacy);
  if (!model) return;

  model->SetItemId(legacy->ItemId());
  if (model->parentUid.empty()) {
    // With two parents of one uid the first keeps the entry and receives the parts; the second is
    // still filed as an item.
    if (model->isParent) _parents.emplace(model->uid, model);
    _locationItemsModel->LocationItemModels()[model->ItemId()] = model;
  } else {
    _pendingSubItems.push_back(model);
  }
  // Reached only once a model is filed or queued, so a record without one is not forgotten.
  _convertedIds.insert(legacy->ItemId());
}

// All at once, since erasing one entry of an ordered map moves all the others.
void LocationItemModelsBuilder::ForgetConverted() {
  LocationItemsModel::OldRecords left;
  for (const auto& [id, legacy] : _locationItemsModel->OldLocationItemModels())
    if (!_convertedIds.contains(id)) left.emplace(id, legacy);
  _locationItemsModel->OldLocationItemModels() = std::move(left);
}

// Covers the stored ids too, since those of parts are missing from the current items. With items
// up to 40 and a stored 57 the result is 57, and the next new id is 58. With no items and stored
// ids 5 and 12 it is 1000, and the next is 1001.
uint32_t LocationItemModelsBuilder::LargestId(const LocationItemsModel::OldRecords& stored) const {
  constexpr uint32_t WithoutItems = 1000;
  const auto& current = _locationItemsModel->LocationItemModels();
  uint32_t largest = current.empty() ? WithoutItems : 0;
  for (const auto& [id, model] : current) largest = std::max(largest, id);
  for (const auto& [id, legacy] : stored) largest = std::max(largest, id);
  return largest;
}

// A part joins its registered parent if there is one. Otherwise it is asked to create the whole,
// which is registered under its uid so that later parts naming that uid join it instead of
// creating another. If no whole can be made, the part takes over the parent's uid and stands as
// the item. Only the last two cases use up a new id.
void LocationItemModelsBuilder::PlaceSubItem(const Ref<LocationItemModel>& subItem, uint32_t& lastId) {
  if (const auto parent = GetValueOrDefault(_parents, subItem->parentUid)) return parent->UpdateSubModel(subItem);

  Ref<LocationItemModel> item =
      subItem->CreateUnionParentModel ? subItem->CreateUnionParentModel(subItem->state) : nullptr;
  if (item) {
    _parents[item->uid] = item;
    item->UpdateSubModel(subItem);
  } else {
    item = subItem;
    item->uid = item->parentUid;
    item->SetFlashUid({});
    item->SetFlashState({});
  }
  item->SetItemId(++lastId);
  _locationItemsModel->LocationItemModels()[lastId] = item;
}

// Only now, when every record is whole: a write from inside a conversion would store it without its times and data.
void LocationItemModelsBuilder::WriteBackChanged() const {
  // Walks a copy, because SetLocationItemModel assigns into the map itself.
  for (const auto& [id, model] : LocationItemsModel::Records(_locationItemsModel->LocationItemModels())) {
    bool isChanged = std::exchange(model->NeedsWriteBack, false);
    // The compound assignment does not short-circuit, so the flag of each part is cleared even
    // when the item is already known to have changed.
    for (const auto& part : model->SubModels()) isChanged |= std::exchange(part->NeedsWriteBack, false);
    if (isChanged) _locationItemsModel->SetLocationItemModel(id, model);
  }
}

}  // namespace Tidewell
