#include "game/location_items/contracts/contract_utility.h"

#include <optional>

#include "base/async/when.h"
#include "game/core/collections/lists.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

enum class ContractRank { Completed, Processing, Waiting, Empty };

std::optional<ContractRank> RankOf(const Ref<Contract>& contract) {
  if (!contract) return std::nullopt;
  if (contract->IsCompleted()) return ContractRank::Completed;
  if (contract->IsProcessing()) return ContractRank::Processing;
  if (contract->IsWaiting()) return ContractRank::Waiting;
  return contract->IsEmpty() ? std::optional(ContractRank::Empty) : std::nullopt;
}

}  // namespace

int ContractUtility::CompareContract(const Ref<Contract>& first, const Ref<Contract>& second) {
  const auto firstRank = RankOf(first);
  const auto secondRank = RankOf(second);
  if (!firstRank || !secondRank) return 0;
  if (firstRank != secondRank) return firstRank < secondRank ? -1 : 1;
  if (firstRank == ContractRank::Completed || firstRank == ContractRank::Empty) return 0;
  return (first->TimestampLegacy > second->TimestampLegacy) - (first->TimestampLegacy < second->TimestampLegacy);
}

std::vector<Ref<Contract>> ContractUtility::InQueueOrder(std::vector<Ref<Contract>> contracts) {
  SortWith(contracts, [](const auto& left, const auto& right) { return CompareContract(left, right) < 0; });
  return contracts;
}

bool ContractUtility::IsChanged(const Contract& contract, const Contract& earlierCopy) {
  return contract.Id != earlierCopy.Id || contract.IsCompleted() != earlierCopy.IsCompleted() ||
         contract.IsProcessing() != earlierCopy.IsProcessing() || contract.IsWaiting() != earlierCopy.IsWaiting();
}

// Every field and factory of a town asks at its start, nearly always for configs that are loaded already: those are
// answered at once, and anything else (a load under way, a failure, an asset of another kind) takes the tasks' way.
Task<std::vector<Ref<ContractConfig>>> ContractUtility::LoadConfigs(const std::vector<AssetReference>& references) {
  std::vector<Ref<ContractConfig>> loaded;
  loaded.reserve(references.size());
  try {
    for (const AssetReference& reference : references) {
      // A contract's config is no item's, which a load would announce.
      const Task<Ref<Object>> load = AssetLoading::Start(reference.AssetGuid(), ErrorHandlingLevel::Low, {});
      const auto config = load.IsSucceeded() ? As<ContractConfig>(load.Result()) : nullptr;
      if (!config) break;
      loaded.push_back(config);
    }
  } catch (const std::exception&) {
    loaded.clear();
  }
  if (loaded.size() == references.size()) return Task<std::vector<Ref<ContractConfig>>>::FromResult(std::move(loaded));

  std::vector<Task<Ref<ContractConfig>>> loads;
  loads.reserve(references.size());
  for (const AssetReference& reference : references) loads.push_back(Load<ContractConfig>(reference));
  return WhenAll(loads);
}

}  // namespace Tidewell
