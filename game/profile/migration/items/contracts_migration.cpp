/*
 * Converts an item's contracts between the flat value lists of the stored record and objects.
 * Reading drops the contracts that the skip config names, moves the later ones forward in time and
 * flags the model for writing back. Writing flattens the lists again and leaves out empty entries.
 */
#include <algorithm>

#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/migration/skip_migration_uids_config.h"

namespace Tidewell {
namespace {

// A contract is stored as id, timestamp, processing and complete, a contract state as id, count
// and maximum count, one group straight after another. The unpacking functions and
// MigrateContractsTo must agree on this order.
constexpr size_t ValuesPerContract = 4;
constexpr size_t ValuesPerContractState = 3;

// The server hands back an id that is all digits as a number.
std::string IdIn(const Json& value) { return value.IsString() || value.IsInteger() ? value.As<std::string>() : ""; }

std::vector<Ref<Contract>> UnpackContracts(const std::vector<Json>& values) {
  std::vector<Ref<Contract>> contracts;
  // Only whole groups are read: nine values give two contracts, and the ninth is ignored.
  for (size_t first = 0; first + ValuesPerContract <= values.size(); first += ValuesPerContract) {
    const auto& contract = contracts.emplace_back(New<Contract>());
    contract->Id = IdIn(values[first]);
    contract->TimestampLegacy = values[first + 1].As<std::optional<int64_t>>().value_or(0);
    // The two flags default differently: a null here counts as processing, while complete needs an
    // explicit true.
    contract->Processing = values[first + 2] != Json(false);
    contract->Complete = values[first + 3] == Json(true);
  }
  return contracts;
}

std::vector<Ref<ContractState>> UnpackContractStates(const std::vector<Json>& values) {
  std::vector<Ref<ContractState>> states;
  for (size_t first = 0; first + ValuesPerContractState <= values.size(); first += ValuesPerContractState)
    states.push_back(New<ContractState>(IdIn(values[first]), values[first + 1].As<int>(), values[first + 2].As<int>()));
  return states;
}

// Contracts run one after another, so this one starts at the end of the previous or now, whichever
// is later. With now at 100 and an end of 190, a previous end of 130 leaves 60 and one of 80
// leaves 90. A contract that is already over gives 0.
int64_t SecondsStillToRun(int64_t end, int64_t endOfPrevious) {
  const int64_t now = ToServerTime(ITimeService::Now());
  return std::max<int64_t>(end - std::max(endOfPrevious, now), 0);
}

}  // namespace

bool BaseLocationItemMigrationData::IsSkippedContract(const std::string& id) const {
  return _skipMigrationUidsConfig && std::ranges::count(_skipMigrationUidsConfig->SkipContractsUids(), id) > 0;
}

// The contracts behind one that the game no longer has move up by the time that it would have taken.
void BaseLocationItemMigrationData::MigrateContractsFrom(const OldLocationItemModel& legacy,
                                                         const Ref<LocationItemModel>& model) const {
  std::vector<Ref<Contract>> kept;
  int64_t shift = 0;
  int64_t endOfPrevious = 0;
  for (const auto& contract : UnpackContracts(legacy.Contracts)) {
    const int64_t end = contract->TimestampLegacy;
    if (IsSkippedContract(contract->Id)) {
      // With now at 100 and ends of 130, 190 and 250, skipping the first gives a shift of 30, and
      // the others then end at 160 and 220.
      shift += SecondsStillToRun(end, endOfPrevious);
      model->NeedsWriteBack = true;
    } else {
      contract->TimestampLegacy -= shift;
      // When the contracts ahead of it were all skipped, the first one kept takes over the running
      // place, unless it is complete. A skip further back leaves the flag alone.
      if (model->NeedsWriteBack && kept.empty() && !contract->Complete) contract->Processing = true;
      kept.push_back(contract);
    }
    // The stored end, not the shifted one, so that the next contract's length is measured on the
    // original timeline.
    endOfPrevious = end;
  }

  while (std::ssize(kept) < legacy.MaxContracts) kept.push_back(New<Contract>());
  // Padding only fills up: a record with more than MaxContracts contracts keeps them all.
  model->contracts = std::move(kept);
  model->contractStates = UnpackContractStates(legacy.ContractStates);
}

void BaseLocationItemMigrationData::MigrateContractsTo(OldLocationItemModel& legacy, const LocationItemModel& model) {
  legacy.Contracts.clear();
  for (const auto& contract : model.contracts)
    if (!contract->IsEmpty())
      legacy.Contracts.insert(legacy.Contracts.end(),
                              {contract->Id, contract->TimestampLegacy, contract->Processing, contract->Complete});

  legacy.ContractStates.clear();
  for (const auto& state : model.contractStates)
    if (!state->Id.empty())
      legacy.ContractStates.insert(legacy.ContractStates.end(), {state->Id, state->Count, state->MaxCount});
}

}  // namespace Tidewell
