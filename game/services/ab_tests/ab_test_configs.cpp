#include "game/services/ab_tests/ab_test_configs.h"

#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

REGISTER_STORED(AbTestAssetReferenceReplacementConfig);
REGISTER_STORED(AbTestsConsumablesMapping);

Task<> AbTestAssetReferenceReplacementConfig::ReplaceAssetReferences() const {
  GuidReplacements guids;
  for (const auto& [usual, replacement] : _assetReferenceReplacements)
    guids.emplace_back(usual.AssetGuid(), replacement.AssetGuid());
  return RegisterAbTestGuidsCommand(std::move(guids)).Execute();
}

}  // namespace Tidewell
