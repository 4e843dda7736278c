#include "game/location_items/contracts/contract_utility.h"

#include <optional>

#include "game/profile/items/contract.h"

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

bool ContractUtility::IsChanged(const Contract& contract, const Contract& earlierCopy) {
  return contract.Id != earlierCopy.Id || contract.IsCompleted() != earlierCopy.IsCompleted() ||
         contract.IsProcessing() != earlierCopy.IsProcessing() || contract.IsWaiting() != earlierCopy.IsWaiting();
}

}  // namespace Tidewell
