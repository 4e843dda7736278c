/*
 * Checks two configs for empty lists and turns one's asset pairs into guid replacements, which it
 * hands to a command.
 */
#include "game/services/ab_tests/ab_test_configs.h"

#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(AbTestAssetReferenceReplacementConfig);
REGISTER_CHECKED_STORED(AbTestsConsumablesMapping);

std::vector<std::string> AbTestAssetReferenceReplacementConfig::Validate() const {
  // Problems are returned as texts that start with the field's name; an empty list means none were
  // found.
  if (_assetReferenceReplacements.empty())
    return {"_assetReferenceReplacements: a cohort's swaps need at least one asset"};
  return {};
}

std::vector<std::string> AbTestsConsumablesMapping::Validate() const {
  if (_uids.empty()) return {"_uids: the servers need at least one good to be told of"};
  return {};
}

Task<> AbTestAssetReferenceReplacementConfig::ReplaceAssetReferences() const {
  GuidReplacements guids;
  // The order within a pair matters: the usual guid first, its replacement second.
  for (const auto& [usual, replacement] : _assetReferenceReplacements)
    guids.emplace_back(usual.AssetGuid(), replacement.AssetGuid());
  return RegisterAbTestGuidsCommand(std::move(guids)).Execute();
}

}  // namespace Tidewell
