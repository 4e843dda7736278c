/*
 * Translates a yard between the current model, where each animal is a contract, and the older
 * record, where each is a sub-item with a cell. Reading turns sub-items into contracts; writing
 * turns contracts into sub-items and deals each a free cell, as a contract has none. ContractOf
 * and AnimalOf mirror each other and must agree on the four values in FlashContracts and their
 * order.
 */
#include "base/diagnostics/errors.h"
#include "base/math/random.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/items/sub_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

// The uid and the states under which a yard's animals are stored.
struct MigrationYardAnimal {
  // Written as the State of an animal whose contract has no id; AnimalWorking goes to the others,
  // also to those already complete.
  std::string AnimalIdle = "hungry";
  std::string AnimalWorking = "producing";
  std::string AnimalUid;

  STORED_RECORD(AnimalIdle, AnimalWorking, AnimalUid);
};

// The stored record keeps each animal as a sub-item with its own contract.
class YardLocationItemMigrationData final : public LocationItemMigrationData {
public:
  explicit YardLocationItemMigrationData(MigrationYardAnimal animal) : _migrationYardAnimal(std::move(animal)) {}

  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    const auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
    // Without sub-items the contracts that the base class has read stay as they are.
    if (!model || legacy->SubItems.empty()) return model;
    // The base's contracts would otherwise stand beside those of the sub-items and count as extra
    // animals.
    model->contracts.clear();
    for (const auto& animal : legacy->SubItems) model->contracts.push_back(ContractOf(*animal));
    model->subItems = legacy->SubItems;
    return model;
  }

  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override {
    const auto legacy = LocationItemMigrationData::MigrateTo(model);
    auto freeCells = AllCells();
    // The item's id is the seed, so the same yard with as many animals gets the same cells at each
    // writing.
    Random random(model->ItemId());  // This runs on a worker, where the engine's generator is out of bounds.
    legacy->SubItems.clear();
    for (const auto& contract : model->contracts) {
      // A yard of 2 by 3 has six cells, so a seventh contract ends here.
      if (freeCells.empty()) throw NotFoundError("A yard has more animals than cells");
      const auto cell = freeCells.begin() + random.Range(0, static_cast<int>(freeCells.size()));
      legacy->SubItems.push_back(AnimalOf(*contract, *cell));
      // Taken out so that no two animals share a cell, and only after its value was used, as
      // erasing invalidates the iterator.
      freeCells.erase(cell);
    }
    return legacy;
  }

private:
  static Ref<Contract> ContractOf(const SubLocationItemModel& animal) {
    const auto contract = New<Contract>();
    const auto& values = animal.FlashContracts;
    // AnimalOf writes no values for a contract without an id, so such an animal comes back as a
    // new, empty contract.
    if (values.size() != 4) return contract;
    if (values[0].IsString()) contract->Id = values[0].String();
    if (!values[1].IsNull()) contract->TimestampLegacy = values[1].As<int64_t>();
    // Whatever does not equal a JSON true, null included, reads as false.
    contract->Processing = values[2] == Json(true);
    contract->Complete = values[3] == Json(true);
    return contract;
  }

  Ref<SubLocationItemModel> AnimalOf(const Contract& contract, Vector2Int cell) const {
    const auto animal = New<SubLocationItemModel>();
    if (!contract.Id.empty())
      animal->FlashContracts = {contract.Id, contract.TimestampLegacy, contract.Processing, contract.Complete};
    animal->Column = cell.X;
    animal->Row = cell.Y;
    animal->State = contract.Id.empty() ? _migrationYardAnimal.AnimalIdle : _migrationYardAnimal.AnimalWorking;
    animal->Uid = _migrationYardAnimal.AnimalUid;
    return animal;
  }

  // Cells count from 1, column by column: a size of 2 by 3 gives (1,1), (1,2), (1,3), (2,1),
  // (2,2), (2,3).
  std::vector<Vector2Int> AllCells() const {
    const Vector2Int size = Config()->Dimensions();
    std::vector<Vector2Int> cells;
    for (int column = 1; column <= size.X; ++column)
      for (int row = 1; row <= size.Y; ++row) cells.push_back({column, row});
    return cells;
  }

  MigrationYardAnimal _migrationYardAnimal;
};

// An animal yard: an ordinary item, but for how a yard of an older save is read, with the animal it held.
class YardLocationItemConfig final : public LocationItemConfig {
  // The migration data gets its own copy of the record, so it does not lean on this config's
  // member.
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override {
    return New<YardLocationItemMigrationData>(_migrationYardAnimal);
  }

  MigrationYardAnimal _migrationYardAnimal;

  STORED(YardLocationItemConfig, LocationItemConfig, _migrationYardAnimal);
};

REGISTER_CHECKED_STORED(YardLocationItemConfig);

}  // namespace Tidewell
